#pragma once
// `tj` ("统计查询分析"): one grouped statistic over the metadata table of the
// entry that opened it: up to three group fields (`Combo12`..`Combo14`), up
// to three summed fields (`Combo4`..`Combo6`) and the four filter rows. OK
// builds the statement (statistics.h) and shows its rows in the result
// window `tjjg`; the window stays open with its choices for the next one.
//
// Every statistics entry opens it through WindowCatalog::run_statistics,
// which tells it the entry's table (prepare_statistics): the lists follow
// the table.
#include <QWidget>
#include <string>

#include "queries/windows/query_filter_rows.h"
#include "session/window_catalog.h"

class QComboBox;
class QFrame;
class QLabel;

namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::queries {

inline constexpr const char* kStatisticsWindowName = session::kStatisticsWindow;

class StatisticsWindow : public QWidget, public QueryFilterRows, public session::StatisticsWindow {
    Q_OBJECT
public:
    explicit StatisticsWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // The entry's table: the lists are filled again when it differs from
    // the one they show (a choice the new table lacks goes with them).
    void prepare_statistics(const std::string& table) override;
    const std::string& table() const { return table_; }

    // OK: the statistic into the result window. False when nothing was
    // shown (a refusal or a refused statement, told to the operator; the
    // choices stay as they are).
    bool run_statistics();

    QFrame* frame1;
    QLabel* lbtitle;
    QComboBox* Combo12;  // group field, level 1
    QComboBox* Combo13;  // level 2
    QComboBox* Combo14;  // level 3
    QComboBox* Combo4;   // summed field 1
    QComboBox* Combo5;   // summed field 2
    QComboBox* Combo6;   // summed field 3
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_cancel1;

protected:
    std::string filter_table() const override { return table_; }

private:
    void load_lists();

    session::WindowCatalog& catalog_;
    session::LoginContext& context_;
    std::string table_;
};

}  // namespace morvantis::queries
