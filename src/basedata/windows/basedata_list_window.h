#pragma once
// The list window of the base data: the generic list window with the usual
// print and search, and for the opening stock the system start and un-start,
// for the price list an add that stores one row per matching goods item.
#include "basedata/windows/basedata_lists.h"
#include "forms/list_window.h"

class QPushButton;

namespace morvantis::basedata {

inline constexpr int kFooterPairs = forms::kFooterPairs;
inline constexpr const char* kNothingToModifyMessage = forms::kNothingToModifyMessage;

class BaseDataListWindow : public forms::ListWindow {
    Q_OBJECT
public:
    BaseDataListWindow(session::WindowCatalog& catalog, BaseDataList list, QWidget* parent = nullptr);

    void start_system();
    void unstart_system();

    forms::AddWriter add_writer() const override;

    QPushButton* Command1 = nullptr;  // 系统启用
    QPushButton* Command2 = nullptr;  // 系统反启用

private:
    bool system_start_;
    bool adds_per_goods_item_;
};

}  // namespace morvantis::basedata
