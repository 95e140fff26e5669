#pragma once
// An account set made from the template, with helpers that store stock
// documents and balance rows and read the stock tables back as text.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/decimal.h"
#include "common/text.h"
#include "documents/posting/document_posting.h"
#include "documents/posting/document_posting_stock.h"
#include "inventory/stock_replay.h"
#include "platform/db/connection.h"
#include "kinds/document_kinds.h"
#include "kinds/posting_state.h"
#include "kinds/stock_facet.h"
#include "stock/ledger_movements.h"
#include "stock/stock_balance.h"
#include "stock/stock_posting.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {

// The stock kinds the posting tests post.
inline const kinds::DocumentKind& kStockIn = *kinds::find_document_kind("进仓单");
inline const kinds::DocumentKind& kStockOut = *kinds::find_document_kind("出仓单");
inline const kinds::DocumentKind& kAssembly = *kinds::find_document_kind("组装单");
inline const kinds::DocumentKind& kSplit = *kinds::find_document_kind("拆分单");
inline const kinds::DocumentKind& kTransfer = *kinds::find_document_kind("调拨单");
inline const kinds::DocumentKind& kDamage = *kinds::find_document_kind("破损单");

// Work of the caller's that joins a posting's transaction after the stock
// moved (the vouchers, or a failure in their place).
class WorkStep : public documents::PostingStep {
public:
    explicit WorkStep(std::function<void()> work) : work_(std::move(work)) {}
    void lock(db::Connection&) override {}
    void prepare(const documents::PostingRun&) override {}
    void write(const documents::PostingRun&, documents::PostingOutcome&) override { work_(); }

private:
    std::function<void()> work_;
};

// The posting driver with the stock step alone (the vouchers of the kinds
// are the voucher tests' part), and `within` as a further step.
inline stock::PostingResult run_stock_posting(db::Connection& connection, const kinds::DocumentKind& kind,
                                                const std::string& number, documents::PostingAction action,
                                                const stock::IssueCostPrompt& ask_cost,
                                                std::function<void()> within) {
    documents::PostingSteps steps;
    steps.push_back(documents::stock_posting_step());
    if (within) steps.push_back(std::make_unique<WorkStep>(std::move(within)));
    documents::PostingAnswers answers;
    answers.ask_cost = ask_cost;
    return documents::run_posting(connection, kind, number, action, "", answers, steps).stock;
}

inline stock::PostingResult post_stock_document(db::Connection& connection, const kinds::DocumentKind& kind,
                                                  const std::string& number,
                                                  const stock::IssueCostPrompt& ask_cost = {},
                                                  std::function<void()> within = {}) {
    return run_stock_posting(connection, kind, number, documents::PostingAction::Post, ask_cost, std::move(within));
}

inline stock::PostingResult repost_stock_document_quietly(db::Connection& connection,
                                                            const kinds::DocumentKind& kind, const std::string& number,
                                                            const stock::IssueCostPrompt& ask_cost = {}) {
    return run_stock_posting(connection, kind, number, documents::PostingAction::Repost, ask_cost, {});
}

inline stock::PostingResult unpost_stock_document(db::Connection& connection, const kinds::DocumentKind& kind,
                                                    const std::string& number) {
    return run_stock_posting(connection, kind, number, documents::PostingAction::Unpost, {}, {});
}

struct TestLine {
    TestLine(std::string xh_in, std::string sl_in, std::string dj_in, std::string je_in, std::string ck_in = "",
             std::string cbdj_in = "")
        : xh(std::move(xh_in)),
          sl(std::move(sl_in)),
          dj(std::move(dj_in)),
          je(std::move(je_in)),
          ck(std::move(ck_in)),
          cbdj(std::move(cbdj_in)) {}
    std::string xh;
    std::string sl;
    std::string dj;
    std::string je;
    std::string ck;    // the line's own warehouse; empty: the header's
    std::string cbdj;  // stock-out lines only; empty: 0
};

struct TestProduct {
    std::string xh;
    std::string sl;
    std::string dwcb;
    std::string je;
};

class PostingTest : public AccountSetTest {
protected:

    // Stores a document: the header and its lines; returns the lines' IDs.
    std::vector<std::int64_t> make_document(const kinds::DocumentKind& kind, const std::string& dh,
                                            const std::string& djlx, const std::string& ck, const std::string& rq,
                                            const std::vector<TestLine>& lines,
                                            const std::optional<std::string>& rzzt = "未入帐",
                                            const std::optional<TestProduct>& product = std::nullopt) {
        auto state = rzzt ? db::Value(*rzzt) : db::Value();
        std::vector<std::pair<std::string, db::Value>> header{
            {"dh", dh}, {"rq", rq}, {"ck", ck}, {"rzzt", state}, {"ydh", "Y" + dh}};
        if (kind.stock->has_types()) header.push_back({"djlx", djlx});
        if (product) {
            header.insert(header.end(), {{"ZZXH", product->xh},
                                         {"ZZSL", Decimal::from(product->sl)},
                                         {"DWCB", Decimal::from(product->dwcb)},
                                         {"ZJE", Decimal::from(product->je)},
                                         {"zzpp", "成品牌"},
                                         {"zzgg", "大号"},
                                         {"zzsh", "C1"},
                                         {"zzjb", "一级"},
                                         {"ZZDw", "套"}});
        }
        c().insert_row(std::string(kind.header_table), header);
        std::vector<std::int64_t> ids;
        for (auto& line : lines) {
            auto values = line_columns(line, dh, state);
            values.insert(values.end(), {{"ck", line.ck.empty() ? ck : line.ck}, {"ydh", "Y" + dh}});
            if (kind.issue_cost)
                values.push_back({"cbdj", Decimal::from(line.cbdj.empty() ? "0" : line.cbdj)});
            ids.push_back(c().insert_row(std::string(kind.lines_table), values));
        }
        return ids;
    }

    // Stores a transfer from warehouse ck1 (调出库) to ck2 (调入库); returns the lines' IDs.
    std::vector<std::int64_t> make_transfer(const std::string& dh, const std::string& ck1, const std::string& ck2,
                                            const std::string& rq, const std::vector<TestLine>& lines,
                                            const std::string& rzzt = "未入帐") {
        c().insert_row("dbd1", {{"dh", dh}, {"rq", rq}, {"ck1", ck1}, {"ck2", ck2}, {"rzzt", rzzt}});
        std::vector<std::int64_t> ids;
        for (auto& line : lines) {
            auto values = line_columns(line, dh, rzzt);
            values.insert(values.end(), {{"ck1", ck1}, {"ck2", ck2}});
            ids.push_back(c().insert_row("dbd2", values));
        }
        return ids;
    }

    // The goods, figures, number and state of a stored document line: the
    // columns every kind's lines table has.
    static std::vector<std::pair<std::string, db::Value>> line_columns(const TestLine& line, const std::string& dh,
                                                                       const db::Value& state) {
        return {{"xh", line.xh},
                {"pp", "恒远"},
                {"gg", "G" + line.xh},
                {"sh", "S1"},
                {"jb", "优"},
                {"dw", "件"},
                {"sl", Decimal::from(line.sl)},
                {"dj", Decimal::from(line.dj)},
                {"je", Decimal::from(line.je)},
                {"dh", dh},
                {"rzzt", state}};
    }

    void set_balance(const std::string& ck, const std::string& xh, const std::string& xysl, const std::string& xydj,
                     const std::string& xyje) {
        c().insert_row("spdamx", {{"ck", ck},
                                  {"xh", xh},
                                  {"xysl", Decimal::from(xysl)},
                                  {"xydj", Decimal::from(xydj)},
                                  {"xyje", Decimal::from(xyje)},
                                  {"sl1", Decimal()},
                                  {"je1", Decimal()},
                                  {"sl2", Decimal()},
                                  {"je2", Decimal()}});
    }

    // A balance row with its opening-stock ledger row, as the system start
    // makes them: what a replay of its ledger starts from.
    void open_stock(const std::string& ck, const std::string& xh, const std::string& xysl, const std::string& xydj,
                    const std::string& xyje) {
        set_balance(ck, xh, xysl, xydj, xyje);
        c().insert_row("sptz", {{"ck", ck},
                                {"zy", "期初库存"},
                                {"xh", xh},
                                {"sl", Decimal::from(xysl)},
                                {"dj", Decimal::from(xydj)},
                                {"je", Decimal::from(xyje)},
                                {"jcsl", Decimal::from(xysl)},
                                {"JCDj", Decimal::from(xydj)},
                                {"jcje", Decimal::from(xyje)}});
    }

    // The ledger of goods `xh` in warehouse `ck` replayed in posting order
    // by the one replay the inventory ledger and the stock recalculation
    // run, read only: "xysl xydj xyje sl1 je1 sl2 je2", as balance() gives
    // the stored row without its date. Every row must be of a kind the
    // replay knows.
    std::string replayed_balance(const std::string& ck, const std::string& xh) {
        auto rows = inventory::read_pair_ledger(c(), ck, xh);
        for (auto& row : rows) {
            std::string zy = trim(row.kind);
            if (zy != stock::kOpeningStockLedger && zy != stock::kStockCountLedger &&
                !stock::ledger_movement(zy))
                ADD_FAILURE() << "no movement for ledger kind " << zy;
        }
        stock::Balance b = inventory::replay_entries(rows);
        return b.xysl.fixed(2) + " " + b.xydj.fixed(6) + " " + b.xyje.fixed(2) + " " + b.sl1.fixed(2) + " " +
               b.je1.fixed(2) + " " + b.sl2.fixed(2) + " " + b.je2.fixed(2);
    }

    // The stored balance without its date, to compare with a replay.
    std::string stored_figures(const std::string& ck, const std::string& xh) {
        std::string text = balance(ck, xh);
        return text.substr(0, text.rfind(' '));
    }

    // "xysl xydj xyje sl1 je1 sl2 je2 rq" of the balance row, "none" without one.
    std::string balance(const std::string& ck, const std::string& xh) {
        auto rows =
            c().query("select xysl, xydj, xyje, sl1, je1, sl2, je2, rq from spdamx where ck=? and xh=?", {ck, xh});
        if (rows.rows.empty()) return "none";
        EXPECT_EQ(rows.rows.size(), 1u) << "one balance row per warehouse and goods";
        auto& r = rows.rows.front();
        std::string text;
        for (int k = 0; k < 7; ++k)
            text += (k ? " " : "") + r[k].decimal_or_zero().fixed(k == 1 ? 6 : 2) + (r[k].is_null() ? "?" : "");
        return text + " " + (r[7].is_null() ? "-" : r[7].text());
    }

    // The ledger rows in posting order: "zy ck dh xh sl dj je jcsl JCDj jcje xh_id".
    std::vector<std::string> ledger() {
        std::vector<std::string> out;
        for (auto& r :
             c().query("select zy, ck, dh, xh, sl, dj, je, jcsl, JCDj, jcje, xh_id from sptz order by id").rows) {
            out.push_back(r[0].text() + " " + r[1].text() + " " + r[2].text() + " " + r[3].text() + " " +
                          r[4].decimal_or_zero().fixed(2) + " " + r[5].decimal_or_zero().fixed(6) + " " +
                          r[6].decimal_or_zero().fixed(2) + " " + r[7].decimal_or_zero().fixed(2) + " " +
                          r[8].decimal_or_zero().fixed(6) + " " + r[9].decimal_or_zero().fixed(2) + " #" +
                          r[10].text());
        }
        return out;
    }

    // The ledger rows in posting order: "zy xh cbdj frz", "-" for no cost.
    std::vector<std::string> ledger_costs() {
        std::vector<std::string> out;
        for (auto& r : c().query("select zy, xh, cbdj, frz from sptz order by id").rows)
            out.push_back(r[0].text() + " " + r[1].text() + " " + (r[2].is_null() ? "-" : r[2].decimal_or_zero().fixed(6)) +
                          " " + r[3].text());
        return out;
    }

    // Every row of a table, every column, in `id` order: for "nothing changed".
    std::vector<std::string> table_rows(const std::string& table) {
        std::vector<std::string> out;
        for (auto& r : c().query("select * from " + c().quote_identifier(table) + " order by id").rows) {
            std::string text;
            for (auto& v : r) text += (v.is_null() ? "<null>" : v.text()) + "|";
            out.push_back(text);
        }
        return out;
    }

    std::vector<std::vector<std::string>> snapshot(const std::vector<std::string>& tables) {
        std::vector<std::vector<std::string>> out;
        for (auto& t : tables) out.push_back(table_rows(t));
        return out;
    }

    std::string text_of(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).text();
    }

    const std::string& database = name;
};

inline const std::vector<std::string> kTradeStockTables{"spdamx", "sptz", "JCD1", "JCD2", "CCD1", "CCD2"};
inline const std::vector<std::string> kInternalStockTables{"spdamx", "sptz", "dbd1", "dbd2", "PSD1",
                                                           "PSD2", "ZZD1", "ZZD2", "CFD1", "CFD2"};

}  // namespace morvantis::testing
