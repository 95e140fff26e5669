#pragma once
// The data-clearing window `frmdatacreate`: the marked table groups of the
// account set emptied (re-created from their metadata) after a question
// that lists them.
#include "admin/windows/backup_catalog_window.h"

namespace morvantis::admin {

inline constexpr const char* kDataClearingWindow = "frmdatacreate";
inline constexpr const char* kDataClearingWarning =
    "严重警告：数据清除功能将清除以下所选择的数据，数据清除后不能恢复，为确保数据安全，请在数据清除之前进行数据备份，"
    "以免误删除使数据丢失";

class DataClearingWindow : public BackupCatalogWindow {
    Q_OBJECT
public:
    explicit DataClearingWindow(session::LoginContext& context, QWidget* parent = nullptr);

    // Asks (default No), then clears the marked groups under the
    // server-wide lock. True when cleared.
    bool clear_data();

    QLabel* Label2;
};

}  // namespace morvantis::admin
