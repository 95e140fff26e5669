#pragma once
// gridoption rows and a small list table for the tests of the metadata machinery.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {

struct FieldRow {
    int xh;
    std::string caption;
    std::string field;
    std::string type;
    bool shown = true;
    std::optional<std::string> show_module = std::nullopt;
    std::string formname = "";
    std::string login_id = "";
};

inline void add_field_rows(db::Connection& connection, const std::string& table, const std::vector<FieldRow>& rows) {
    for (auto& r : rows) {
        connection.execute(
            "insert into gridoption (xh, formname, tablename, gridcaption, fieldname, fieldtype, vshow, appnull, "
            "onlyone, appreadonly, show_module, login_id) values (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?)",
            {r.xh, r.formname, table, r.caption, r.field, r.type, r.shown ? 1 : 0,
             r.show_module ? db::Value(*r.show_module) : db::Value(),
             r.login_id.empty() ? db::Value() : db::Value(r.login_id)});
    }
}

// The list table "lsda": code, name, a quantity with a footer total taken
// into the select lists ("20"), an amount with a footer total left out of
// them ("2"), a unit price ("01") and a hidden date.
inline std::vector<FieldRow> list_rows(const std::string& group = "") {
    return {
        {1, "编码", "bm", "VARCHAR(20)", true, "000", "", group},
        {2, "名称/规格", "mc", "VARCHAR(40)", true, std::nullopt, "", group},
        {3, "数量", "sl", "NUMERIC(18,2)", true, "20", "", group},
        {4, "金额", "je", "NUMERIC(18,2)", true, "2", "", group},
        {5, "单价", "dj", "NUMERIC(18,6)", true, "01", "", group},
        {6, "日期", "rq", "DATETIME", false, std::nullopt, "", group},
    };
}

class FormsTest : public AccountSetTest {
protected:
    const std::string& database = name;
};

}  // namespace morvantis::testing
