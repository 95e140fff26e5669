// The embedded engine's inserts round their decimals in the statement.
#include <gtest/gtest.h>

#include "platform/db/sqlite/insert_rounding.h"

using namespace morvantis::db;
using morvantis::db::sqlite::round_insert_values;

namespace {

std::optional<ColumnType> types(const std::string& table, const std::string& column) {
    if (table != "sptz") return std::nullopt;
    if (column == "je" || column == "JE") return ColumnType::decimal(20, 2);
    if (column == "dj") return ColumnType::decimal(20, 6);
    return std::nullopt;
}

TEST(SqliteInsertRounding, WrapsTheValuesOfDecimalColumns) {
    EXPECT_EQ(round_insert_values("insert into sptz (xh, je, dj) values (?, ?, ?)", types),
              "insert into sptz (xh, je, dj) values (?,fit_decimal( ?,15,2,'sptz','je'),fit_decimal( ?,15,6,'sptz','dj'))");
    // Several rows, quoted names, literals holding commas and parentheses.
    EXPECT_EQ(round_insert_values("INSERT INTO \"sptz\" (\"JE\", bz) VALUES (round(?, 2), 'a,(b'),(1.005,'it''s')",
                                  types),
              "INSERT INTO \"sptz\" (\"JE\", bz) VALUES (fit_decimal(round(?, 2),15,2,'sptz','JE'), 'a,(b'),"
              "(fit_decimal(1.005,15,2,'sptz','JE'),'it''s')");
}

TEST(SqliteInsertRounding, LeavesWhatItCannotReadToTheColumnsChecks) {
    for (const char* sql : {"insert into sptz (je) select je from old", "insert into sptz values (1)",
                            "insert into other (je) values (?)", "insert into sptz (je) values (? -- note\n)",
                            "insert into sptz (je, dj) values (?)", "update sptz set je = ?"})
        EXPECT_FALSE(round_insert_values(sql, types)) << sql;
}

// The parameters an insert binds straight into a decimal column, by number,
// which the connection rounds as it binds them; any other text is left to
// the wrapping above.
// The parameters a finder reports for `sql`, as "number:column", or "none".
template <typename Finder>
std::vector<std::string> numbers_found(Finder find, const char* sql) {
    auto parameters = find(sql, types);
    if (!parameters) return {"none"};
    std::vector<std::string> found;
    for (auto& p : *parameters) found.push_back(std::to_string(p.index) + ":" + p.column);
    return found;
}

TEST(SqliteInsertRounding, FindsTheParametersBoundStraightIntoDecimalColumns) {
    auto numbers = [](const char* sql) { return numbers_found(morvantis::db::sqlite::decimal_parameters, sql); };
    EXPECT_EQ(numbers("insert into sptz (xh, je, dj) values (?, ?, ?)"),
              (std::vector<std::string>{"1:je", "2:dj"}));
    // A "?" inside a literal is no parameter; several rows count on.
    EXPECT_EQ(numbers("insert into sptz (bz, \"JE\") values ('?''?', ?), (?, ?)"),
              (std::vector<std::string>{"0:JE", "2:JE"}));
    EXPECT_EQ(numbers("insert into sptz (xh) values (?)"), (std::vector<std::string>{"none"}));
    for (const char* sql : {"insert into sptz (je) values (round(?, 2))", "insert into sptz (je) values (1.005)",
                            "insert into sptz (je, xh) values (?, ?1)", "insert into sptz (je) values (:je)",
                            "insert into sptz (je) values (? -- note\n)", "insert into sptz (je) select je from old"})
        EXPECT_EQ(numbers(sql), (std::vector<std::string>{"none"})) << sql;
}

// A plain update binds its decimals straight into their columns as well;
// anything else is left to the columns' rounding trigger.
TEST(SqliteInsertRounding, FindsTheParametersAPlainUpdateBindsIntoDecimalColumns) {
    auto numbers = [](const char* sql) {
        return numbers_found(morvantis::db::sqlite::update_decimal_parameters, sql);
    };
    struct Case {
        const char* sql;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"update \"sptz\" set \"JE\"=?, xh = ?, dj=? where \"id\"=?", {"0:JE", "2:dj"}},
        {"UPDATE sptz SET je = ? WHERE bz = '?' and id in (?, ?)", {"0:je"}},
        {"update sptz set je = ?", {"0:je"}},
        {"update sptz set xh = ? where id = ?", {"none"}},           // no decimal column
        {"update sptz set je = round(?, 2) where id = ?", {"none"}},  // a computed value
        {"update sptz set je = je + ? where id = ?", {"none"}},
        {"update sptz set je = ?, dj = dj * 2 where id = ?", {"none"}},
        {"update sptz set je = ?1 where id = ?2", {"none"}},
        {"update sptz set je = :je where id = :id", {"none"}},
        {"update sptz set je = ? from other where sptz.id = other.id", {"none"}},
        {"update or replace sptz set je = ? where id = ?", {"none"}},
        {"update sptz set (je, dj) = (?, ?) where id = ?", {"none"}},
        {"update sptz set je = ? -- note\n where id = ?", {"none"}},
        {"insert into sptz (je) values (?)", {"none"}},
    };
    for (const Case& c : cases) EXPECT_EQ(numbers(c.sql), c.found) << c.sql;
}

}  // namespace
