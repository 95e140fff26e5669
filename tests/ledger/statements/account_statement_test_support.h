/*
 * Gives statement tests a fresh database per test and the means to fill and read it. SetUp creates
 * a database from the template and connects to it; a test then sets its chart, runs a refresh
 * through c() and compares rows_of with literal texts. All of these go through the one connection
 * the fixture owns, so nothing here works before SetUp or after TearDown.
 */
#pragma once
// A template database on each engine whose chart of accounts the test sets,
// and its rows read back as texts, numbers without trailing zeros.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "platform/db/connection.h"
#include "support/test_databases.h"

namespace morvantis::testing {

struct ChartBalance {
    std::string code;
    std::string name;
    int grade = 1;
    std::string account_class;
    // Kept as texts and parsed by Decimal::from, so amounts never pass through binary floating
    // point.
    std::array<const char*, 6> x;  // x1 to x6
};

// The chart becomes exactly these accounts.
inline void set_chart_balances(db::Connection& connection, const std::vector<ChartBalance>& accounts) {
    // The delete and the insert are committed together.
    db::Transaction transaction(connection);
    connection.execute("delete from km_code1");
    std::vector<db::Row> rows;
    for (auto& a : accounts) {
        db::Row row{a.code, a.name, a.grade, a.account_class};
        for (auto* x : a.x) row.push_back(Decimal::from(x));
        rows.push_back(std::move(row));
    }
    // The column list must follow the order in which each row was built above: code, name, grade,
    // class, then the six amounts.
    connection.insert_rows("km_code1", {"ccode", "ccode_name", "igrade", "cclass", "x1", "x2", "x3", "x4", "x5", "x6"},
                           std::move(rows));
    transaction.commit();
}

class StatementTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        database_name = test_server->create_from_template();
        connection = test_server->connect(database_name);
    }
    void TearDown() override {
        // Releases the connection before the base class tears down, the reverse of SetUp.
        connection.reset();
        EngineTest::TearDown();
    }
    db::Connection& c() { return *connection; }
    void set_chart(const std::vector<ChartBalance>& accounts) { set_chart_balances(c(), accounts); }

    std::vector<std::vector<std::string>> rows_of(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        for (auto& row : c().query(sql).rows) {
            std::vector<std::string> texts;
            for (auto& value : row) {
                auto number = value.is_number() ? value.decimal() : std::nullopt;
                // Normalizing makes 135.0000 read as 135, so expected values don't depend on a
                // column's scale.
                texts.push_back(number ? number->normalized().to_string() : value.text());
            }
            rows.push_back(std::move(texts));
        }
        return rows;
    }

    std::string database_name;
    std::unique_ptr<db::Connection> connection;
};

}  // namespace morvantis::testing
