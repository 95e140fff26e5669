/*
 * Checks the engine that lays out a form's controls in proportion to its client area, first on
 * plain in-memory doubles, then on real Qt widgets. The first layout of a form registers its
 * client size and the places of its controls; later layouts scale those registered values by whole
 * percentages and write them back through the control interface. So a form has to be laid out once
 * at its starting size before a changed size has anything to be measured against. Each engine test
 * makes its own engine, which keeps registrations from passing between tests.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "platform/ui/picture_button.h"
#include "platform/ui/form_layout.h"
#include "platform/ui/form_layout_widgets.h"

using namespace morvantis;
using namespace morvantis::ui;

namespace {

// A control with plain values; it can refuse a new height.
struct FakeControl final : ui::LayoutControl {
    // For a line, left and top hold X1 and Y1, while width and height hold X2 and Y2, not extents.
    ui::ControlProps p;
    bool refuses_height = false;
    // Counts calls of move alone; set_line and set_font_size leave it as it is.
    int moves = 0;

    static FakeControl box(std::string name, double left, double top, double width, double height,
                           std::optional<double> font = 9) {
        FakeControl c;
        c.p.name = std::move(name);
        c.p.left = left;
        c.p.top = top;
        c.p.width = width;
        c.p.height = height;
        c.p.font_size = font;
        return c;
    }
    // Goes through box to fill the same four fields with the end points, and gives no font size,
    // so a line has none to scale.
    static FakeControl line(std::string name, double x1, double y1, double x2, double y2) {
        FakeControl c = box(std::move(name), x1, y1, x2, y2, std::nullopt);
        c.p.line = true;
        return c;
    }
    ui::ControlProps props() const override { return p; }
    void set_font_size(double points) override { p.font_size = points; }
    void move(int left, int top, std::optional<int> width, std::optional<int> height) override {
        ++moves;
        p.left = left;
        p.top = top;
        if (width) p.width = *width;
        // A refused height is dropped silently while left, top and width are still taken, so the
        // caller learns of it only by reading props again.
        if (height && !refuses_height) p.height = *height;
    }
    void set_line(int x1, int y1, int x2, int y2) override {
        p.left = x1;
        p.top = y1;
        p.width = x2;
        p.height = y2;
    }
};

// A window with a constant border of 120 × 400 twips around its client area.
struct FakeForm final : ui::LayoutForm {
    std::string form_name = "frmtest";
    double form_top = 0;
    bool mdi = false;
    double outer_w = 0;
    double outer_h = 0;
    std::vector<FakeControl> list;
    // Holds only what came in through set_size, so an empty list proves that the engine never
    // resized the window itself.
    std::vector<std::pair<double, double>> sizes_set;
    ui::FormLayoutEngine* engine = nullptr;  // set: every size change raises a resize again

    static constexpr double kBorderW = 120;
    static constexpr double kBorderH = 400;

    // Plays the user's resize: it takes client measures, adds the border, and neither records the
    // size nor calls the engine, so a test has to start the layout itself.
    void set_client(double w, double h) {
        outer_w = w + kBorderW;
        outer_h = h + kBorderH;
    }
    std::string name() const override { return form_name; }
    double top() const override { return form_top; }
    bool is_mdi_child() const override { return mdi; }
    double width() const override { return outer_w; }
    double height() const override { return outer_h; }
    // An outer size smaller than the border gives a client size of 0, never a negative one.
    double scale_width() const override { return std::max(0.0, outer_w - kBorderW); }
    double scale_height() const override { return std::max(0.0, outer_h - kBorderH); }
    void set_size(double w, double h) override {
        sizes_set.push_back({w, h});
        outer_w = w;
        outer_h = h;
        // Runs after the new size is stored, so the nested call already sees it, as a real resize
        // event would.
        if (engine) engine->resize_form_controls(*this);
    }
    // The pointers lead into list and hold only until it grows; they are built anew at each call,
    // which lets a test add a control between two layouts.
    std::vector<ui::LayoutControl*> controls() override {
        std::vector<ui::LayoutControl*> out;
        for (auto& c : list) out.push_back(&c);
        return out;
    }
    // Finds the first control of that name. Elements of a control array share a name, so tests
    // reach those through list by position.
    FakeControl& control(const std::string& n) {
        for (auto& c : list)
            if (c.p.name == n) return c;
        throw std::runtime_error("no control " + n);
    }
};

// Every form made here is called frmtest until a test renames it, and the engine registers by
// name: two of them in one engine share a registration.
FakeForm form_of(double client_w, double client_h, std::vector<FakeControl> controls) {
    FakeForm f;
    f.set_client(client_w, client_h);
    f.list = std::move(controls);
    return f;
}

// Halves go to the even neighbour both ways: 100.5 becomes 100 and 101.5 becomes 102, where plain
// rounding up would give 101 for the first.
TEST(FormLayout, FirstLayoutRegistersWithoutMovingAndRoundsFonts) {
    ui::FormLayoutEngine engine;
    auto form = form_of(6000, 4000, {FakeControl::box("Text1", 1000, 500, 2000, 300, 10.5),
                                     FakeControl::box("Label1", 100.5, 101.5, 2000, 300, 9.5)});
    engine.resize_form_controls(form);
    ASSERT_EQ(engine.form_entries().size(), 1u);
    EXPECT_EQ(engine.form_entries()[0].scale_width, 6000);
    EXPECT_EQ(engine.form_entries()[0].scale_height, 4000);
    EXPECT_EQ(*form.control("Text1").p.left, 1000);
    EXPECT_EQ(*form.control("Text1").p.font_size, 10);  // 10.5 to the even neighbour
    EXPECT_EQ(*form.control("Label1").p.font_size, 10);  // 9.5 to the even neighbour
    EXPECT_EQ(*form.control("Label1").p.left, 100);
    EXPECT_EQ(*form.control("Label1").p.top, 102);
    EXPECT_TRUE(form.sizes_set.empty());
}

// Each layout has to start from the registered numbers. Scaled back from the truncated 1501, the
// left edge would come to 1000.67 and lose its 1001.
TEST(FormLayout, ScalesFromTheRegisteredValuesWithoutDrift) {
    ui::FormLayoutEngine engine;
    auto form = form_of(6000, 4000, {FakeControl::box("Text1", 1001, 500, 2000, 333, 10)});
    engine.resize_form_controls(form);

    form.set_client(9000, 4800);  // 150 % wide, 120 % high
    engine.resize_form_controls(form);
    auto& c = form.control("Text1");
    EXPECT_EQ(*c.p.left, 1501);  // 1501.5 truncated
    EXPECT_EQ(*c.p.width, 3000);
    EXPECT_EQ(*c.p.top, 600);
    EXPECT_EQ(*c.p.height, 399);  // 399.6 truncated
    EXPECT_DOUBLE_EQ(*c.p.font_size, 12);  // by the smaller percentage

    // The last size is the registered one, so after two uneven layouts every value must return
    // exactly.
    for (auto [w, h] : {std::pair{3000.0, 2000.0}, {7777.0, 5555.0}, {6000.0, 4000.0}}) {
        form.set_client(w, h);
        engine.resize_form_controls(form);
    }
    EXPECT_EQ(*c.p.left, 1001);
    EXPECT_EQ(*c.p.top, 500);
    EXPECT_EQ(*c.p.width, 2000);
    EXPECT_EQ(*c.p.height, 333);
    EXPECT_DOUBLE_EQ(*c.p.font_size, 10);
}

TEST(FormLayout, PercentagesAreRoundedThenTruncated) {
    ui::FormLayoutEngine engine;
    auto form = form_of(1000, 1000, {});
    engine.resize_form_controls(form);
    engine.width_percentage(form);  // registers
    form.set_client(1500, 1499);
    EXPECT_EQ(engine.width_percentage(form), 150);
    EXPECT_EQ(engine.height_percentage(form), 149);
    form.set_client(1499.996, 1000);
    EXPECT_EQ(engine.width_percentage(form), 150);  // 149999.6 rounds to 150000 first
}

// The fitted size is what gets registered: the window shrinks to its controls, is measured, and
// then gets its old outer size back. Frame1 alone decides the fit, as it reaches further right and
// down than Label1.
TEST(FormLayout, ChildWindowIsFittedToItsControlsThenScaledBack) {
    ui::FormLayoutEngine engine;
    auto form = form_of(12000, 8000, {FakeControl::box("Frame1", 1000, 1000, 8000, 5000),
                                      FakeControl::box("Label1", 500, 200, 1000, 300)});
    form.mdi = true;
    const double outer_w = form.outer_w;
    const double outer_h = form.outer_h;
    engine.resize_form_controls(form);
    ASSERT_EQ(form.sizes_set.size(), 2u);
    EXPECT_EQ(form.sizes_set[0], (std::pair{9200.0, 6500.0}));  // right 9000 + 200, bottom 6000 + 500
    EXPECT_EQ(form.sizes_set[1], (std::pair{outer_w, outer_h}));
    EXPECT_EQ(engine.form_entries()[0].scale_width, 9200 - FakeForm::kBorderW);
    EXPECT_EQ(engine.form_entries()[0].scale_height, 6500 - FakeForm::kBorderH);
    // Then laid out in proportion to the real size: 12000 / 9080 = 132 %, 8000 / 6100 = 131 %.
    EXPECT_EQ(*form.control("Frame1").p.left, 1320);
    EXPECT_EQ(*form.control("Frame1").p.top, 1310);

    // Another window of the same name is laid out from the first registration, without fitting.
    auto second = form_of(9080, 6100, {FakeControl::box("Frame1", 7, 7, 7, 7)});
    second.mdi = true;
    engine.resize_form_controls(second);
    EXPECT_TRUE(second.sizes_set.empty());
    EXPECT_EQ(*second.control("Frame1").p.left, 1000);
    EXPECT_EQ(*second.control("Frame1").p.width, 8000);
}

// A negative left is registered with 75000 added, scaled in that form, and has 75000 taken off
// again: -69000 is kept as 6000, and at 150 % becomes 9000 - 75000 = -66000.
TEST(FormLayout, ParkedControlsAndLinesKeepTheirParking) {
    ui::FormLayoutEngine engine;
    auto form = form_of(4000, 4000, {FakeControl::box("Hidden", -69000, 100, 1000, 100),
                                     FakeControl::box("Edge", -120, 100, 1000, 100),
                                     FakeControl::line("Line1", -74000, 100, 2000, 300)});
    engine.resize_form_controls(form);
    EXPECT_EQ(engine.control_entries()[0].left, 6000);
    EXPECT_EQ(engine.control_entries()[1].left, 74880);
    EXPECT_EQ(engine.control_entries()[2].left, 1000);
    EXPECT_EQ(*form.control("Edge").p.left, -120);

    form.set_client(8000, 4000);  // 200 %
    engine.resize_form_controls(form);
    // Even -120 counts as parked: 74880 doubled is 149760, less 75000 gives 74760.
    EXPECT_EQ(*form.control("Edge").p.left, 74760);

    form.set_client(6000, 4000);  // 150 %
    engine.resize_form_controls(form);
    EXPECT_EQ(*form.control("Hidden").p.left, -66000);  // showing its page puts it at 9000
    auto& line = form.control("Line1");
    EXPECT_EQ(*line.p.left, 1500 - 75000);  // X1 stays parked
    EXPECT_EQ(*line.p.width, 3000);         // X2 was not parked
    EXPECT_EQ(*line.p.top, 100);
    EXPECT_EQ(*line.p.height, 300);
}

TEST(FormLayout, WindowsWithoutAClientAreaAreLeftAlone) {
    ui::FormLayoutEngine engine;
    auto form = form_of(0, 3000, {FakeControl::box("Text1", 100, 100, 100, 100)});
    engine.resize_form_controls(form);  // not sized yet: not registered
    EXPECT_TRUE(engine.form_entries().empty());

    form.set_client(2000, 3000);
    engine.resize_form_controls(form);
    ASSERT_EQ(engine.form_entries().size(), 1u);
    // Read after the registering layout, so that only moves made for the minimised window would
    // show.
    const int moves = form.control("Text1").moves;
    form.set_client(0, 0);  // minimised
    engine.resize_form_controls(form);
    EXPECT_EQ(form.control("Text1").moves, moves);
    EXPECT_EQ(*form.control("Text1").p.width, 100);

    // A child window without controls keeps its size instead of shrinking to nothing.
    auto empty = form_of(2000, 2000, {});
    // Needs a name of its own; as frmtest it would find the earlier registration and never reach
    // the fitting step.
    empty.form_name = "frmempty";
    empty.mdi = true;
    engine.resize_form_controls(empty);
    EXPECT_TRUE(empty.sizes_set.empty());
}

TEST(FormLayout, OffscreenWindowsLateControlsAndReentry) {
    ui::FormLayoutEngine engine;
    auto hidden = form_of(2000, 2000, {FakeControl::box("Text1", 100, 100, 100, 100)});
    hidden.form_top = 30000;
    engine.resize_form_controls(hidden);
    EXPECT_TRUE(engine.form_entries().empty());
    // Leaving early must not keep the engine marked busy, or later layouts would be dropped.
    EXPECT_FALSE(engine.busy());

    // Resizes raised by the layout's own size changes are dropped.
    auto child = form_of(4000, 3000, {FakeControl::box("Text1", 100, 100, 1000, 1000)});
    child.mdi = true;
    child.engine = &engine;
    // Fitting calls set_size twice, and each call enters the engine again while it is busy. A
    // single form entry and a single control entry show that neither nested call registered
    // anything.
    engine.resize_form_controls(child);
    EXPECT_EQ(engine.form_entries().size(), 1u);
    EXPECT_EQ(engine.control_entries().size(), 1u);
    EXPECT_FALSE(engine.busy());

    // A control created after the registration stays where it is.
    child.engine = nullptr;
    child.list.push_back(FakeControl::box("Late", 50, 60, 70, 80));
    child.set_client(8000, 6000);
    engine.resize_form_controls(child);
    EXPECT_EQ(*child.control("Late").p.left, 50);
    EXPECT_EQ(child.control("Late").moves, 0);
}

// Both controls are named Text1, so name and index together must pick the registered entry; by
// name alone the second would land at 200 as well.
TEST(FormLayout, ArrayElementsAndRefusedHeights) {
    ui::FormLayoutEngine engine;
    FakeControl first = FakeControl::box("Text1", 100, 100, 1000, 300);
    first.p.index = 0;
    FakeControl second = FakeControl::box("Text1", 100, 500, 1000, 300);
    second.p.index = 1;
    second.refuses_height = true;
    auto form = form_of(2000, 2000, {first, second});
    engine.resize_form_controls(form);
    form.set_client(4000, 4000);
    engine.resize_form_controls(form);
    EXPECT_EQ(*form.list[0].p.top, 200);
    EXPECT_EQ(*form.list[1].p.top, 1000);   // found by its own index
    EXPECT_EQ(*form.list[1].p.width, 2000);  // takes the rest
    EXPECT_EQ(*form.list[1].p.height, 300);
}

TEST(FormLayoutWidgets, ContainersScaleTheirContentsAndButtonsKeepTheirFace) {
    QWidget form;
    form.setObjectName("frmwidgetlayout");
    form.resize(400, 300);
    auto* frame = new QFrame(&form);
    frame->setObjectName("frame1");
    frame->setGeometry(40, 30, 200, 100);
    auto* label = new QLabel("标题", frame);
    label->setObjectName("lbtitle");
    label->setGeometry(10, 10, 100, 20);
    auto* button = new ui::PictureButton(ui::ButtonFace::Exit, &form);
    button->setObjectName("uc_exit1");
    button->setGeometry(300, 250, 74, 30);
    auto* text = new QPushButton(&form);
    text->setObjectName("Text1_2");
    text->setGeometry(10, 200, 50, 20);

    // No engine is passed here, so what this call registers at 400 × 300 has to outlast it for the
    // next call to scale from.
    ui::resize_form_controls(form);
    const QRect inner_before = button->Command1->geometry();
    form.resize(800, 600);
    ui::resize_form_controls(form);
    EXPECT_EQ(frame->geometry(), QRect(80, 60, 400, 200));
    // Geometry is relative to the parent, so the label doubles within the frame and is not shifted
    // again by the frame's own move.
    EXPECT_EQ(label->geometry(), QRect(20, 20, 200, 40));
    EXPECT_EQ(button->geometry(), QRect(600, 500, 148, 60));
    EXPECT_EQ(button->Command1->geometry(), inner_before);  // only the surface scales
    EXPECT_EQ(text->geometry(), QRect(20, 400, 100, 40));
    form.resize(400, 300);
    ui::resize_form_controls(form);
    EXPECT_EQ(label->geometry(), QRect(10, 10, 100, 20));
}

}  // namespace
