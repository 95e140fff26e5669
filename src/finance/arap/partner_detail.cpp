/*
 * Builds one partner's running-balance table afresh inside a transaction. build_partner_detail has
 * the table re-created, takes the partner's rows from movements, and in one pass works out each
 * balance and number. movements reads the four source tables under the same PartnerCondition and
 * sorts the rows into groups, so the group order decides both the numbering and the balances in
 * between. Table names, columns and kinds come from PartnerSources, which lets the same code serve
 * suppliers and customers.
 */
#include "finance/arap/partner_detail.h"

#include <string>
#include <vector>

#include "common/decimal.h"
#include "metadata/table_rebuild.h"
#include "kinds/posting_state.h"
#include "platform/db/bind_marks.h"
#include "platform/db/connection.h"

namespace morvantis::finance::arap {
namespace {

// One row of the detail before its balance: the document, and what it adds
// to or takes from the balance.
struct Movement {
    db::Value number, code, name;
    // The js amounts lower the balance, jcje and the zj amounts raise it. Movements are filled by
    // position, so the order of these fields matters.
    Decimal jcje, js1, js2, js3, zj1, zj2;
};

// The partner's rows of a source table: "where <code> = ?", or for the empty
// code the rows without one.
struct PartnerCondition {
    // The bare condition; read_partner_rows puts the "where" before it and may add more after it.
    std::string text;
    db::Params params;
};

PartnerCondition partner_condition(const PartnerSources& s, std::string_view code) {
    const std::string column(s.code);
    // The brackets keep the "or" together when further "and" conditions follow; without them a row
    // with a null code would pass whatever those conditions said.
    if (code.empty()) return {"(" + column + " is null or trim(" + column + ")='')", {}};
    return {column + "=?", {std::string(code)}};
}

db::ResultSet read_partner_rows(db::Connection& connection, const std::string& select, std::string_view table,
                                const PartnerCondition& partner, const std::string& more, const db::Params& more_params,
                                const char* order) {
    // The partner's values go first because its condition stands first in the statement.
    db::Params params = partner.params;
    params.insert(params.end(), more_params.begin(), more_params.end());
    return connection.query("select " + select + " from " + std::string(table) + " where " + partner.text + more +
                                " order by " + order,
                            params);
}

// Expects a select that begins with number, code and name; the amounts are left for the caller to
// set.
Movement document_movement(const db::Row& row) { return {row[0], row[1], row[2], {}, {}, {}, {}, {}, {}}; }

// The six groups in order, each by document number.
std::vector<Movement> movements(db::Connection& connection, const PartnerSources& s, std::string_view code) {
    const PartnerCondition partner = partner_condition(s, code);
    const std::string who = std::string(s.code) + "," + std::string(s.name);
    std::vector<Movement> opening, deliveries, settled, returns, offsets, expenses;

    for (auto& row : read_partner_rows(connection, who + ",je", s.opening_table, partner, "", {}, "ID").rows) {
        // An opening row has no document number, so the side's label takes that place and the
        // columns start at the code.
        Movement m{std::string(s.opening_label), row[0], row[1], row[2].decimal_or_zero(), {}, {}, {}, {}, {}};
        opening.push_back(std::move(m));
    }

    // In the order of the marks in the condition below: jhxs, rzzt, then the two djlx values.
    const db::Params stock_kinds{std::string(s.stock_form), kinds::kPosted, std::string(s.stock_type),
                                 std::string(s.return_type)};
    auto stock_rows = read_partner_rows(connection, "dh," + who + ",djlx,zje,fkje", s.stock_table, partner,
                                        " and jhxs=? and rzzt=? and djlx in (?,?)", stock_kinds, "dh,ID");
    for (auto& row : stock_rows.rows) {
        Movement m = document_movement(row);
        // Set before the type is looked at, since what was paid counts on deliveries and returns
        // alike.
        m.js1 = row[5].decimal_or_zero();
        if (same_kind(row[3].text(), s.return_type)) {
            // A return's zje is negative, and js2 is subtracted later, so the sign is turned: zje
            // -200 gives js2 200 and lowers the balance by 200.
            m.js2 = -row[4].decimal_or_zero();
            returns.push_back(std::move(m));
        } else {
            m.zj1 = row[4].decimal_or_zero();
            deliveries.push_back(std::move(m));
        }
    }

    db::Params money_kinds;
    for (auto k : counted_money_kinds(s)) money_kinds.emplace_back(k);
    auto money_rows = read_partner_rows(connection, "dh," + who + ",jsfs,je", s.money_table, partner,
                                        " and jsfs in (" + db::bind_marks(money_kinds.size()) + ")", money_kinds, "dh,ID");
    for (auto& row : money_rows.rows) {
        Movement m = document_movement(row);
        // The query lets only counted kinds through, so a kind that is not settling is an
        // offsetting one.
        if (is_settling_kind(s, row[3].text())) {
            m.js1 = row[4].decimal_or_zero();
            settled.push_back(std::move(m));
        } else {
            m.js3 = row[4].decimal_or_zero();
            offsets.push_back(std::move(m));
        }
    }

    auto expense_rows = read_partner_rows(connection, "dh," + who + ",zje", s.expense_table, partner, "", {}, "dh,ID");
    for (auto& row : expense_rows.rows) {
        Movement m = document_movement(row);
        m.zj2 = row[3].decimal_or_zero();
        expenses.push_back(std::move(m));
    }

    std::vector<Movement> all;
    // This list fixes the order of the groups; changing it changes the balances shown between the
    // first and last rows.
    for (auto* group : {&opening, &deliveries, &settled, &returns, &offsets, &expenses})
        for (auto& m : *group) all.push_back(std::move(m));
    return all;
}

}  // namespace

void build_partner_detail(db::Connection& connection, PartnerSide side, std::string_view code) {
    const PartnerSources& s = partner_sources(side);
    // The detail's own table: an archive shows it too.
    db::WorkTableWrites detail_table(connection);
    db::Transaction transaction(connection);
    metadata::create_table_from_gridoption(connection, s.detail_table);

    std::vector<db::Row> rows;
    Decimal balance;
    std::int64_t sequence = 0;
    for (auto& m : movements(connection, s, code)) {
        // With an opening of 500, a delivery of 1000 with 300 paid on it, a settling payment of
        // 400 and a return of -200, the balance runs 500, 1200, 800, 600.
        balance = balance + m.jcje - m.js1 - m.js2 - m.js3 + m.zj1 + m.zj2;
        // The values must stay in the order of the column names given to insert_rows; the
        // numbering starts at 1.
        rows.push_back({std::move(m.number), std::move(m.code), std::move(m.name), m.jcje, m.js1, m.js2, m.js3, m.zj1,
                        m.zj2, balance, ++sequence});
    }
    // A partner without rows skips the insert but still commits, which leaves the new table empty.
    if (!rows.empty())
        connection.insert_rows(s.detail_table,
                               {"dh", std::string(s.code), std::string(s.name), "jcje", "js1", "js2", "js3", "zj1",
                                "zj2", "ye", std::string(kPartnerDetailOrderColumn)},
                               std::move(rows));
    transaction.commit();
}

std::string_view partner_detail_table(PartnerSide side) { return partner_sources(side).detail_table; }
std::string_view partner_detail_title(PartnerSide side) { return partner_sources(side).detail_title; }

}  // namespace morvantis::finance::arap
