#pragma once
// frmcompany, the company data: the single-record window over `company`
// with nine caption and box pairs, its save, the blanking and the exit.
#include "forms/single_record_window.h"

namespace morvantis::admin {

inline constexpr const char* kCompanyWindowName = "frmcompany";
inline constexpr const char* kCompanyTable = "company";
inline constexpr int kCompanyFieldSlots = 9;

class CompanyWindow : public forms::SingleRecordWindow {
    Q_OBJECT
public:
    explicit CompanyWindow(session::LoginContext& context, QWidget* parent = nullptr);

    QLabel* lbtitle;
    ui::PictureButton* uc_delete1;
    ui::PictureButton* uc_exit1;
};

}  // namespace morvantis::admin
