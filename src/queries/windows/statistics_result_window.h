#pragma once
// `tjjg` ("返利统计结果"): the grouped rows of a statistic, the group
// columns first and the sums after them, with a footer of the sums' totals
// over every result row, and two prints through templates that serve every
// statistic: the plain sheet (tj.xls) and the list with its totals line
// (tjprint.xls). No right guards either print. The statistics window fills
// it; every statistic refills the one window.
#include <string>

#include "platform/db/value.h"
#include "queries/windows/query_result_window.h"

namespace morvantis::queries {

inline constexpr const char* kStatisticsResultWindowName = "tjjg";

class StatisticsResultWindow : public QueryResultWindow {
    Q_OBJECT
public:
    explicit StatisticsResultWindow(session::LoginContext& context, QWidget* parent = nullptr);

    // Runs `sql` and shows its rows under `title`; the columns after the
    // first `group_columns` are sums, shown at `sum_places` decimals each,
    // and totalled in the footer. On a refused statement: the server's
    // message and false; the window keeps what it showed before.
    bool show_statistics(const std::string& title, const std::string& sql, const db::Params& params,
                         int group_columns, const std::vector<int>& sum_places = {});

    // uc_grap1: title and grid only, through tj.xls.
    bool print_plain();
    // uc_print1 prints the grid with its totals line through this template.
    std::string template_name() const override { return "tjprint.xls"; }

    ui::PictureButton* uc_grap1;
};

}  // namespace morvantis::queries
