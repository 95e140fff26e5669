#include "finance/arap/partner_balances.h"

#include <map>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "common/text.h"
#include "finance/arap/partner_sources.h"
#include "metadata/table_rebuild.h"
#include "kinds/posting_state.h"
#include "platform/db/bind_marks.h"
#include "platform/db/connection.h"

namespace morvantis::finance::arap {
namespace {

// The order in which the sources meet a partner without an opening row: its
// row takes the name of the first that does.
enum class Pass { Deliveries, Settled, Returns, Offsets, Expenses, Unmet };

// What the documents add to one partner's row.
struct DocumentSums {
    db::Value code;  // as the first source that names it spells it
    db::Value name;  // of the first pass that met it
    Pass first = Pass::Unmet;
    Decimal js1, js2, js3, zj1, zj2;

    void met(const db::Value& c, Pass pass, db::Value n) {
        if (first == Pass::Unmet) code = c;
        if (pass < first) {
            first = pass;
            name = std::move(n);
        }
    }
};

// Partners by code as the database compares codes (letter case and
// surrounding blanks aside); "" gathers every document without a code.
using DocumentPartners = std::map<std::string, DocumentSums>;

std::string partner_key(const db::Value& code) { return ascii_lower(trim(code.text())); }

// One grouped statement per source, each summing every partner at once.
DocumentPartners document_sums(db::Connection& connection, const PartnerSources& s) {
    DocumentPartners partners;
    const std::string code(s.code), name(s.name);

    // Posted deliveries and returns: the amount of each, and what was paid on them.
    auto stock = connection.query("select " + code + ",djlx,min(" + name + "),sum(zje),sum(fkje) from " +
                                      std::string(s.stock_table) +
                                      " where jhxs=? and rzzt=? and djlx in (?,?) group by " + code + ",djlx",
                                  {std::string(s.stock_form), kinds::kPosted, std::string(s.stock_type),
                                   std::string(s.return_type)});
    for (auto& row : stock.rows) {
        auto& p = partners[partner_key(row[0])];
        Decimal amount = row[3].decimal_or_zero();
        if (same_kind(row[1].text(), s.return_type)) {
            p.met(row[0], Pass::Returns, row[2]);
            p.js2 -= amount;  // a return's lines, and so its total, are negative
        } else {
            p.met(row[0], Pass::Deliveries, row[2]);
            p.zj1 += amount;
        }
        p.js1 += row[4].decimal_or_zero();
    }

    // Payments or receipts by kind: settling, offsetting, or not counted.
    db::Params money_kinds;
    for (auto k : counted_money_kinds(s)) money_kinds.emplace_back(k);
    auto money = connection.query("select " + code + ",jsfs,min(" + name + "),sum(je) from " +
                                      std::string(s.money_table) + " where jsfs in (" + db::bind_marks(money_kinds.size()) + ")" +
                                      " group by " + code + ",jsfs",
                                  money_kinds);
    for (auto& row : money.rows) {
        auto& p = partners[partner_key(row[0])];
        const bool settling = is_settling_kind(s, row[1].text());
        p.met(row[0], settling ? Pass::Settled : Pass::Offsets, row[2]);
        (settling ? p.js1 : p.js3) += row[3].decimal_or_zero();
    }

    // Current-account expenses, whatever their voucher state; entered by
    // hand, so their code and name are taken without surrounding blanks.
    auto expenses = connection.query("select " + code + ",min(" + name + "),sum(zje) from " +
                                     std::string(s.expense_table) + " group by " + code);
    for (auto& row : expenses.rows) {
        auto& p = partners[partner_key(row[0])];
        db::Value trimmed_code = row[0].is_null() ? db::Value() : db::Value(trim(row[0].text()));
        p.met(trimmed_code, Pass::Expenses, row[1].is_null() ? db::Value() : db::Value(trim(row[1].text())));
        p.zj2 += row[2].decimal_or_zero();
    }
    return partners;
}

db::Row statistic_row(db::Value code, db::Value name, const Decimal& jcje, const DocumentSums* sums) {
    DocumentSums none;
    const DocumentSums& d = sums ? *sums : none;
    Decimal ye = jcje - d.js1 - d.js2 - d.js3 + d.zj1 + d.zj2;
    return {std::move(code), std::move(name), jcje, d.js1, d.js2, d.js3, d.zj1, d.zj2, ye};
}

// One row per opening row, in code order, the documents' sums of a code on
// its first; then one row per partner the documents alone name, in code
// order; then one row for the documents without a code.
std::vector<db::Row> statistic_rows(db::Connection& connection, const PartnerSources& s) {
    DocumentPartners partners = document_sums(connection, s);
    const std::string code(s.code), name(s.name);
    std::vector<db::Row> rows;
    auto opening = connection.query("select " + code + "," + name + ",je from " + std::string(s.opening_table) +
                                    " order by " + code + ",ID");
    for (auto& row : opening.rows) {
        const std::string key = partner_key(row[0]);
        auto found = key.empty() ? partners.end() : partners.find(key);
        rows.push_back(statistic_row(row[0], row[1], row[2].decimal_or_zero(),
                                     found == partners.end() ? nullptr : &found->second));
        if (found != partners.end()) partners.erase(found);
    }
    auto without_code = partners.find("");
    for (auto& [key, sums] : partners)
        if (!key.empty()) rows.push_back(statistic_row(sums.code, sums.name, Decimal(), &sums));
    if (without_code != partners.end())
        rows.push_back(statistic_row(db::Value(), without_code->second.name, Decimal(), &without_code->second));
    return rows;
}

void rebuild_statistic(db::Connection& connection, const PartnerSources& s) {
    metadata::create_table_from_gridoption(connection, s.statistic_table);
    auto rows = statistic_rows(connection, s);
    if (rows.empty()) return;
    connection.insert_rows(s.statistic_table,
                           {std::string(s.code), std::string(s.statistic_name_column), "jcje", "js1", "js2", "js3",
                            "zj1", "zj2", "ye"},
                           std::move(rows));
}

}  // namespace

void rebuild_partner_balances(db::Connection& connection) {
    // The statistic's own tables: an archive shows its balances too.
    db::WorkTableWrites statistic_tables(connection);
    db::Transaction transaction(connection);
    rebuild_statistic(connection, partner_sources(PartnerSide::Supplier));
    rebuild_statistic(connection, partner_sources(PartnerSide::Customer));
    transaction.commit();
}

}  // namespace morvantis::finance::arap
