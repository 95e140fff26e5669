#pragma once
// An account set for the business period closes: the partner books of the
// receivables tests, two stock balances with a ledger, and a backup catalogue
// of three groups: the stock documents (业务处理), the money documents
// (财务管理) and the goods file (基础资料, never cleared). Its tables can be
// read back whole, to show that a failed close changed nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "finance/partner_balance_test_support.h"
#include "platform/db/connection.h"
#include "support/account_set_test.h"

namespace morvantis::testing {

class PeriodCloseBooksTest : public PartnerBooksTest {
protected:
    void SetUp() override {
        PartnerBooksTest::SetUp();
        account_set = name;
    }

    // The six document tables the partner balances read.
    static const std::vector<std::string>& document_tables() {
        static const std::vector<std::string> tables{"JCD1", "CCD1", "fkd", "skd", "WLFY1", "WLFYkh1"};
        return tables;
    }
    // Every table a close writes, with the tables of the groups.
    static const std::vector<std::string>& closed_tables() {
        static const std::vector<std::string> tables{"spdamx", "sptz", "qcys", "qcyf", "history", "backuptable",
                                                     "JCD1", "CCD1", "fkd", "skd", "WLFY1", "WLFYkh1", "spda"};
        return tables;
    }

    void books() {
        s01_book();
        k01_book();
        c().execute("update qcyf set yffl=9");
        c().execute(
            "insert into spdamx (ck, xh, qcsl, qcdj, qcje, xysl, xydj, xyje, sl1, je1, sl2, je2) values "
            "('一号库', 'A-1', 1, 10, 10, 3, 10, 30, 5, 50, 3, 30), "
            "('二号库', 'B-2', 0, 0, 0, 2, 4.5, 9, 2, 9, 0, 0)");
        c().execute(
            "insert into sptz (ck, zy, xh, sl, dj, je, jcsl, JCDj, jcje) values "
            "('一号库', '期初库存', 'A-1', 1, 10, 10, 1, 10, 10), ('一号库', '入库单', 'A-1', 5, 10, 50, 6, 10, 60)");
        c().execute("insert into spda (xh, pp) values ('A-1', '甲牌')");
        mark_system_started(c());
        groups();
    }

    // The catalogue, in place of the template's: the stock documents and the
    // money documents, and the goods file, each a table group of its own.
    void groups() {
        auto group = [&](const std::string& id, const std::vector<std::string>& tables) {
            for (const std::string& table : tables)
                c().execute("update gridoption set login_id=? where upper(tablename)=upper(?)", {id, table});
        };
        group("qmjz_stock", {"JCD1", "CCD1"});
        group("qmjz_money", {"fkd", "skd", "WLFY1", "WLFYkh1"});
        group("qmjz_goods", {"spda"});
        c().execute("delete from backuptable");
        c().execute(
            "insert into backuptable (xuanz, function_lb, function_mc, gridoption_id) values "
            "(1, '业务处理', '进出仓单', 'qmjz_stock'), (0, '财务管理', '收付款单', 'qmjz_money'), "
            "(1, '基础资料', '商品资料', 'qmjz_goods')");
    }

    int count(const std::string& table) {
        return static_cast<int>(c().scalar("select count(*) from " + table).decimal_or_zero().to_int64().value_or(-1));
    }

    // Every row of every closed table, as text, in a stable order.
    std::map<std::string, std::vector<std::string>> snapshot() {
        std::map<std::string, std::vector<std::string>> tables;
        for (const std::string& table : closed_tables()) {
            std::vector<std::string> rows;
            for (const db::Row& row : c().query("select * from " + table).rows) {
                std::string line;
                for (const db::Value& v : row) line += (v.is_null() ? "NULL" : v.text()) + "|";
                rows.push_back(line);
            }
            std::sort(rows.begin(), rows.end());
            tables[table] = rows;
        }
        return tables;
    }

    std::string account_set;
};

}  // namespace morvantis::testing
