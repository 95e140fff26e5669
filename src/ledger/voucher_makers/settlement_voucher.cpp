/*
 * Sums a register's rows into groups and turns each group into debit and credit lines through the
 * voucher templates of its settlement kind. make_voucher_from_settlements only fills in a
 * SummaryRun; replace_summary_voucher then drives it, calling draft() before the question and
 * again under the lock. The two drafts must come out equal for the voucher to be written, so
 * draft() has to depend on nothing but the request and the stored data. Problems found on the way
 * are thrown as Refusal and become a refused draft.
 */
#include "ledger/voucher_makers/settlement_voucher.h"

#include <map>
#include <optional>
#include <vector>

#include "common/text.h"
#include "ledger/voucher_makers/summary_replace.h"
#include "ledger/voucher_makers/voucher_templates.h"
#include "ledger/vouchers/voucher.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace settlement_voucher_detail {

constexpr int kVoucherAmountPlaces = 4;

// A refusal found while the voucher is put together; nothing is written.
struct Refusal {
    std::string message;
};

// The uncovered rows of the register summed per settlement kind, account
// and second account, in one query; groups in the order of their first row.
db::ResultSet read_groups(db::Connection& connection, const SettlementVoucherRequest& r, const std::string& number,
                          bool replacing_closed) {
    const UncoveredCondition uncovered = uncovered_condition(number, replacing_closed);
    // Ordering by min(ID) makes the line order repeatable, which the comparison of the two drafts
    // needs. The four result columns, with the sum under the name fkje, are the only ones a
    // template may name.
    return connection.query("select jsfs, ccode, skkm, sum(je) as fkje from " + r.table + " where " + uncovered.sql +
                                " group by jsfs, ccode, skkm order by min(ID)",
                            uncovered.params);
}

std::string kind_name(const SettlementVoucherRequest& r, const std::string& kind) {
    return trim(r.form_name) + "*" + kind;
}

// The template rows of every group's kind (read once per kind), each column
// they name present in the group row.
std::map<std::string, std::vector<VoucherTemplate>> read_templates(db::Connection& connection,
                                                                   const SettlementVoucherRequest& r,
                                                                   const db::ResultSet& groups) {
    std::map<std::string, std::vector<VoucherTemplate>> templates;
    std::vector<std::string> missing;
    for (const db::Row& group : groups.rows) {
        const std::string kind = trim(group[0].text());
        if (templates.contains(kind)) continue;
        auto rows = read_voucher_templates(connection, r.form_name, kind);
        // Kinds without templates are collected so that one refusal names them all, while a bad
        // column throws at once and therefore wins over them.
        if (rows.empty()) missing.push_back(kind_name(r, kind));
        for (const VoucherTemplate& row : rows) {
            for (const std::string& column : template_columns(row)) {
                if (column.empty())
                    throw Refusal{"凭证模板" + kind_name(r, kind) + "没有指定金额字段" + kCannotMakeVoucher};
                if (groups.column_index(column) < 0)
                    throw Refusal{"凭证模板" + kind_name(r, kind) + "所用的字段" + column + "不是结算汇总的字段" +
                                  kCannotMakeVoucher};
            }
        }
        // Stored even when empty, so that a later group of the same kind is skipped and the kind
        // is not reported twice.
        templates.emplace(kind, std::move(rows));
    }
    if (!missing.empty()) {
        std::string named;
        for (const std::string& kind : missing) named += (named.empty() ? "" : "、") + kind;
        throw Refusal{"没有" + named + "的凭证模板" + kCannotMakeVoucher};
    }
    return templates;
}

// The group's amount in the template's column; nullopt when it is empty.
std::optional<Decimal> group_amount(const VoucherTemplate& row, const SourceRecord& group) {
    const db::Value& value = group.value(trim(row.amount_column.value_or("")));
    if (value.is_null()) return std::nullopt;
    auto amount = value.decimal();
    if (!amount) throw Refusal{"结算汇总的金额" + value.text() + "不是金额" + kCannotMakeVoucher};
    // Rounded per line, before add_lines sums, so the totals match the lines: two amounts of
    // 10.00004 become 10.0000 each and total 20.0000, where rounding the sum would give 20.0001.
    return amount->rounded(kVoucherAmountPlaces);
}

// Fills what both sides share; add_lines sets the debit and credit amounts.
VoucherLine line_of(const std::optional<std::string>& code, const std::optional<std::string>& name,
                    const SourceRecord& group, const std::string& summary) {
    VoucherLine line;
    line.account_code = template_account(code, group, IndirectText::Trimmed);
    line.account_name = template_account(name, group, IndirectText::Trimmed);
    line.summary = summary;
    return line;
}

void add_lines(db::Connection& connection, const SettlementVoucherRequest& r, db::ResultSet groups,
               Voucher& voucher) {
    const auto templates = read_templates(connection, r, groups);
    Decimal total;
    for (db::Row& values : groups.rows) {
        // The kind must be read before the row is moved into `group` on the next step, and trimmed
        // as in read_templates, or templates.at would not find it.
        const std::string kind = trim(values[0].text());
        const SourceRecord group(groups.columns, std::move(values));
        for (const VoucherTemplate& row : templates.at(kind)) {
            // Overwritten by each template row, so the last row of the last group decides the
            // voucher's type.
            voucher.header.type = row.voucher_type;
            const std::optional<Decimal> amount = group_amount(row, group);
            VoucherLine debit = line_of(row.debit_code, row.debit_name, group, r.summary);
            debit.debit = amount;
            debit.credit = Decimal();
            VoucherLine credit = line_of(row.credit_code, row.credit_name, group, r.summary);
            credit.debit = Decimal();
            credit.credit = amount;
            voucher.lines.push_back(std::move(debit));
            voucher.lines.push_back(std::move(credit));
            // Counted once per template row, as the amount stands once on each side. A group of
            // 100 with two rows naming fkje gives four lines and adds 200 to both totals. An empty
            // amount adds nothing but still leaves its two lines.
            if (amount) total += *amount;
        }
    }
    voucher.header.debit_total = total;
    voucher.header.credit_total = total;
}

SummaryDraft draft(db::Connection& connection, const SettlementVoucherRequest& r, const std::string& number,
                   bool replacing_closed) {
    SummaryDraft result = summary_voucher_draft(number, r.work_date, r.maker);
    if (!result.voucher) return result;
    db::ResultSet groups = read_groups(connection, r, number, replacing_closed);
    if (groups.rows.empty()) return SummaryDraft::refused(kNoSettlementDataMessage);
    try {
        add_lines(connection, r, std::move(groups), *result.voucher);
    } catch (const Refusal& refusal) {
        // The voucher may already hold some lines at this point; returning a fresh refused draft
        // drops them.
        return SummaryDraft::refused(refusal.message);
    }
    return result;
}

}  // namespace settlement_voucher_detail

SummedRows settlement_rows(const std::string& table) {
    SummedRows rows{table, "je", "", {}, {}};
    // Must stay the same columns as the group by in read_groups.
    rows.line_columns = {"jsfs", "ccode", "skkm"};  // the groups
    return rows;
}

MakeResult make_voucher_from_settlements(db::Connection& connection, const SettlementVoucherRequest& request,
                                         const ReplaceQuestion& ask) {
    namespace svd = settlement_voucher_detail;
    const SummedRows rows = settlement_rows(request.table);
    SummaryRun run;
    run.number = summary_voucher_number(request.number_prefix);
    run.rows = &rows;
    run.made_message = voucher_made_message(request.form_name, request.category);
    // The lambda refers to `request` and `run`, and run.rows points at the local `rows`. That
    // holds because replace_summary_voucher makes its calls before this function returns; a run
    // kept for later would dangle.
    run.draft = [&](db::Connection& c, bool replacing_closed) {
        return svd::draft(c, request, run.number, replacing_closed);
    };
    return replace_summary_voucher(connection, run, ask);
}

}  // namespace morvantis::ledger
