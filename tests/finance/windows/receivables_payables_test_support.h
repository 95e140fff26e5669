#pragma once
// The partners of the receivables and payables windows' tests, as the
// window tests' account set holds them:
//   S01  opening 100; posted stock-in 50 with 20 paid; posted return -40;
//        an unposted stock-in and a reward receipt (counted nowhere); cash 30,
//        现金冲欠款 10, 冲返利 5 (counted nowhere); current-account expense 15
//        -> balance 65, detail 100, 130, 100, 60, 50, 65
//   S02  opening 200 alone -> balance 200
//   K01  opening 200; posted stock-out 300 with 100 received; bank 50,
//        现金冲返利 20, 现金冲欠款 7 (no offset of a receivable) -> balance 330
#include <optional>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"
#include "platform/ui/grid.h"

namespace morvantis::testing {

inline void insert_arap_partners(db::Connection& c) {
    auto amount = [](const char* text) { return db::Value(Decimal::from(text)); };
    c.insert_row("qcyf", {{"gysbm", "S01"}, {"gysmc", "甲供应商"}, {"je", amount("100")}});
    c.insert_row("qcyf", {{"gysbm", "S02"}, {"gysmc", "乙供应商"}, {"je", amount("200")}});
    struct Stock {
        const char *dh, *djlx, *jhxs, *rzzt, *zje, *fkje;
    };
    for (const Stock& d : {Stock{"J001", "入库单", "正常入库", "已入帐", "50", "20"},
                           Stock{"J002", "退货单", "正常入库", "已入帐", "-40", "0"},
                           Stock{"J003", "入库单", "正常入库", "未入帐", "999", "0"},
                           Stock{"J004", "入库单", "奖励品入库", "已入帐", "300", "0"}})
        c.insert_row("JCD1", {{"dh", d.dh}, {"djlx", d.djlx}, {"jhxs", d.jhxs}, {"rzzt", d.rzzt},
                              {"gysbm", "S01"}, {"gysmc", "甲供应商"}, {"zje", amount(d.zje)},
                              {"fkje", amount(d.fkje)}});
    struct Settlement {
        const char *dh, *jsfs, *je;
    };
    for (const Settlement& p : {Settlement{"F001", "现金", "30"}, Settlement{"F002", "现金冲欠款", "10"},
                                Settlement{"F003", "冲返利", "5"}})
        c.insert_row("fkd", {{"dh", p.dh}, {"gysbm", "S01"}, {"gysmc", "甲供应商"}, {"je", amount(p.je)},
                             {"jsfs", p.jsfs}});
    c.insert_row("WLFY1", {{"dh", "W001"}, {"gysbm", "S01"}, {"gysmc", "甲供应商"}, {"zje", amount("15")}});

    c.insert_row("qcys", {{"khbm", "K01"}, {"khmc", "东城商行"}, {"je", amount("200")}});
    c.insert_row("CCD1", {{"dh", "C001"}, {"djlx", "出仓单"}, {"jhxs", "正常出库"}, {"rzzt", "已入帐"},
                          {"khbm", "K01"}, {"khmc", "东城商行"}, {"zje", amount("300")}, {"fkje", amount("100")}});
    for (const Settlement& r : {Settlement{"S001", "银行存款", "50"}, Settlement{"S002", "现金冲返利", "20"},
                                Settlement{"S003", "现金冲欠款", "7"}})
        c.insert_row("skd", {{"dh", r.dh}, {"khbm", "K01"}, {"khmc", "东城商行"}, {"je", amount(r.je)},
                             {"jsfs", r.jsfs}});
}

// The caption under which a table's field rows show `column`.
inline std::string caption_of(db::Connection& c, const std::string& table, const std::string& column) {
    metadata::Layout layout = metadata::Layout::load(c, table);
    const metadata::GridOptionRow* row = layout.find_by_column(column);
    return row ? row->caption() : std::string();
}

// The grid's column under `caption`, -1 when it shows none.
inline int column_captioned(const ui::Grid& grid, const std::string& caption) {
    for (int k = 0; k < grid.column_count(); ++k)
        if (grid.caption(k).toStdString() == caption) return k;
    return -1;
}

// The amounts a grid column shows, row by row ("65.00" and "65" alike).
inline std::vector<std::optional<Decimal>> column_amounts(const ui::Grid& grid, int column) {
    std::vector<std::optional<Decimal>> amounts;
    for (int row = 0; row < grid.row_count(); ++row)
        amounts.push_back(Decimal::parse(grid.text(row, column).trimmed().toStdString()));
    return amounts;
}

}  // namespace morvantis::testing
