#pragma once
// The picture-button control: one push button whose face is a picture of an
// icon followed by a short label, raising `pressed` once per click (Enter on
// the focused button is a click, as on every push button: keyboard_rules.h).
// The faces are data: each face names its label, its icon and the size of
// its picture. The same face pictures serve the plain graphical buttons of
// other windows (make_face_button).
#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

class QPushButton;

namespace morvantis::ui {

enum class ButtonFace {
    // The faces of the control classes.
    AddRecord,  // add_record: 新增
    Delete,     // uc_delete: 删除
    Modify,     // uc_modi: 修改
    Save,       // uc_save: 存盘
    Exit,       // uc_exit: 退出
    Search,     // uc_search: 查询
    Yes,        // uc_yes: 确定
    Print,      // uc_print: 打印
    Cancel,     // uc_cancel: 放弃
    Total,      // uc_total: 统计
    Option,     // uc_option: 设置
    Refresh,    // Uc_refresh: 开始重建
    // Faces found only on plain graphical buttons.
    Post,         // uc_rz: 入帐
    Unpost,       // uc_frz: 反入帐
    MakeVoucher,  // uc_cspz: 产生凭证
    Look,         // unlook: 查看
    Tidy,         // uc_datamodi: 整理
    Graph,        // uc_grap: 图形
};

enum class FaceIcon {
    Plus, Cross, DarkCross, CirclingArrows, Tick, DoubleTick, Door, GlobeMagnifier, Printer, SumA,
    TwoArrows, PointingHand, BarChart,
};

struct FaceSpec {
    ButtonFace face;
    const char* class_name;  // the control class or the plain button's name stem
    const char* label;
    FaceIcon icon;
    int width;   // the picture, in pixels
    int height;
    bool system_face;  // the button takes the system's button colour, not light grey
};

const std::vector<FaceSpec>& face_specs();
const FaceSpec& face_spec(ButtonFace face);

// The face picture: icon and label on light grey (192, 192, 192).
QPixmap face_pixmap(ButtonFace face);

// The button's fixed place on the surface: 1110 × 444 twips at (0, 0).
inline constexpr int kFaceButtonWidthTwips = 1110;
inline constexpr int kFaceButtonHeightTwips = 444;

class PictureButton : public QWidget {
    Q_OBJECT
public:
    explicit PictureButton(ButtonFace face, QWidget* parent = nullptr);
    ButtonFace face() const { return face_; }
    // The surface's colour where the button does not cover it.
    void set_back_color(const QColor& color);
    QSize sizeHint() const override;

    QPushButton* Command1;

Q_SIGNALS:
    void pressed();

private:
    ButtonFace face_;
};

// A plain graphical button showing a face, for windows whose buttons are
// ordinary buttons with the same pictures; it raises its own clicked().
QPushButton* make_face_button(ButtonFace face, QWidget* parent = nullptr);

}  // namespace morvantis::ui
