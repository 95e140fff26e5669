/*
 * Drives small shell widgets and windows through their public controls and checks what a user
 * would see or trigger. The button, background and about box cases build their widgets directly,
 * while the data list case logs in through ShellTest and queries the account database, once for
 * each engine value. The program folder is shared by the whole process, so the background case
 * points it at a temporary folder and resets it before that folder goes out of scope.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <set>

#include "common/program_folder.h"
#include "platform/ui/picture_button.h"
#include "shell/about_window.h"
#include "session/data_list_window.h"
#include "platform/ui/document_background.h"
#include "shell_fixture.h"
#include "support/windows/keys.h"

using namespace morvantis;
using namespace morvantis::shell;
using morvantis::testing::ShellTest;
using morvantis::testing::TempFolder;

namespace {

TEST(PictureButton, OneClickOnePressedAndTheButtonKeepsItsPlace) {
    ui::PictureButton button(ui::ButtonFace::Save);
    int pressed = 0;
    QObject::connect(&button, &ui::PictureButton::pressed, [&] { ++pressed; });
    button.Command1->click();
    EXPECT_EQ(pressed, 1);

    // At 96 dpi a pixel is 15 twips: 1110 / 15 = 74, and 444 / 15 = 29.6, which rounds to 30.
    const QRect place(0, 0, 74, 30);  // 1110 × 444 twips
    EXPECT_EQ(button.Command1->geometry(), place);
    // One surface is larger than the button and one smaller, so a button that followed its surface
    // would fail either way.
    for (QSize surface : {QSize(120, 60), QSize(40, 20)}) {
        button.resize(surface);
        EXPECT_EQ(button.Command1->geometry(), place);
    }
}

// Enter on a face button that has the focus presses it, as Space does, in
// a window as in a dialog, and once.
TEST(PictureButton, EnterOnTheFocusedButtonPressesIt) {
    for (bool in_dialog : {false, true}) {
        SCOPED_TRACE(in_dialog ? "dialog" : "window");
        // The window owns both buttons and deletes them with itself. A QDialog also handles Enter
        // on its own by clicking its default button, so this round would expose a key that counts
        // twice.
        std::unique_ptr<QWidget> window(in_dialog ? new QDialog : new QWidget);
        auto* button = new ui::PictureButton(ui::ButtonFace::Print, window.get());
        auto* plain = ui::make_face_button(ui::ButtonFace::MakeVoucher, window.get());
        plain->move(0, 40);
        int pressed = 0, clicked = 0;
        QObject::connect(button, &ui::PictureButton::pressed, [&] { ++pressed; });
        QObject::connect(plain, &QPushButton::clicked, [&] { ++clicked; });
        window->show();
        button->setFocus();
        morvantis::testing::press_key(*button->Command1, Qt::Key_Return);
        morvantis::testing::press_key(*button->Command1, Qt::Key_Enter);
        plain->setFocus();
        morvantis::testing::press_key(*plain, Qt::Key_Return);
        // One press for Return and one for the keypad's Enter; 3 or 4 would mean a key was handled
        // twice.
        EXPECT_EQ(pressed, 2);
        EXPECT_EQ(clicked, 1);
    }
}

TEST(PictureButton, EveryFaceHasItsLabelAndPicture) {
    std::set<std::string> labels;
    for (const ui::FaceSpec& look : ui::face_specs()) {
        labels.insert(look.label);
        const QPixmap picture = ui::face_pixmap(look.face);
        EXPECT_EQ(picture.size(), QSize(look.width, look.height)) << look.class_name;
        // Light grey behind the icon and the label.
        EXPECT_EQ(picture.toImage().pixelColor(look.width - 1, 0), QColor(192, 192, 192)) << look.class_name;
    }
    EXPECT_EQ(ui::face_specs().size(), 18u);
    // A set drops duplicates, so 18 labels for 18 faces means that no two faces share one.
    EXPECT_EQ(labels.size(), 18u);
    EXPECT_STREQ(ui::face_spec(ui::ButtonFace::Refresh).label, "开始重建");
    EXPECT_STREQ(ui::face_spec(ui::ButtonFace::Exit).class_name, "uc_exit");
    // The plain buttons of other windows show the same picture.
    std::unique_ptr<QPushButton> plain(ui::make_face_button(ui::ButtonFace::Exit));
    EXPECT_EQ(plain->icon().pixmap(62, 24).toImage(), ui::face_pixmap(ui::ButtonFace::Exit).toImage());
}

TEST(DocumentBackground, MissingPictureLeavesTheWindowAsItIs) {
    TempFolder folder;
    set_program_folder(folder.path());
    QWidget window;
    EXPECT_FALSE(ui::set_document_background(window));
    EXPECT_EQ(ui::document_background_path(), folder.path() + "/djback.jpg");

    QImage picture(40, 30, QImage::Format_RGB32);
    // JPEG is lossy, hence the tolerance of 6 below: blue may come back as 234 to 246.
    picture.fill(QColor(200, 220, 240));
    ASSERT_TRUE(picture.save(QString::fromStdString(ui::document_background_path()), "JPG"));
    EXPECT_TRUE(ui::set_document_background(window));
    EXPECT_TRUE(ui::set_document_background(window));  // set twice, painted once
    EXPECT_EQ(window.findChildren<QObject*>("djback").size(), 1);
    // The window is twice the picture's 40 × 30 each way. The point (70, 50) lies outside a
    // picture drawn once, but stretching or tiling would cover it and give it the colour of (10,
    // 10).
    window.resize(80, 60);
    const QImage shown = window.grab().toImage();
    EXPECT_NEAR(shown.pixelColor(10, 10).blue(), 240, 6);  // at its own size from the top-left
    EXPECT_NE(shown.pixelColor(70, 50), shown.pixelColor(10, 10));  // neither stretched nor tiled
    set_program_folder("");
}

TEST(AboutBox, ShowsTheProductName) {
    AboutWindow about;
    EXPECT_EQ(about.Label1->text(), "关于 Morvantis管理系统");
    EXPECT_EQ(about.Label2->text(), "欢迎使用Morvantis软件");
    EXPECT_EQ(about.Label3->text(), "Morvantis软件");
    about.show();
    Q_EMIT about.uc_yes1->pressed();
    EXPECT_FALSE(about.isVisible());
}

// TEST_P takes the suite's name from the fixture class, so the suite needs a class even with
// nothing to add.
class DataListTest : public ShellTest {};

TEST_P(DataListTest, ListsTheRowsUnderTheirAliasesOrNothing) {
    log_in();
    account().execute("insert into record (rectime, nr, recworkname) values ('2024-01-02', '出仓单', '张三')");
    account().execute("insert into record (rectime, nr, recworkname) values ('2024-01-03', '进仓单', '张三')");
    session::DataListWindow window;
    EXPECT_EQ(window.lbtitle->text(), "数据列表");
    const std::string sql = "select nr as 功能, rectime as 日期 from record where recworkname = ? order by rectime";
    // The value is bound to the ?, so its quotes are plain text that matches no row. Spliced into
    // the statement it would read '' or ''='', which is true for both rows, and load would return
    // true.
    EXPECT_FALSE(window.load(account(), "商品出仓查询：X1", sql, {db::Value("' or ''='")}));
    EXPECT_EQ(window.lbtitle->text(), "数据列表");
    EXPECT_TRUE(session::show_data_list(context, "t", sql, {db::Value("nobody")}) == false);

    ASSERT_TRUE(window.load(account(), "商品出仓查询：X1", sql, {db::Value("张三")}));
    EXPECT_EQ(window.lbtitle->text(), "商品出仓查询：X1");
    auto* model = window.vsgrid1->model();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "功能");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "日期");
    // Sorted by rectime, the row of 2024-01-03 comes second, at index 1.
    EXPECT_EQ(model->index(1, 0).data().toString(), "进仓单");
    EXPECT_EQ(window.vsgrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

INSTANTIATE_TEST_SUITE_P(Engines, DataListTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
