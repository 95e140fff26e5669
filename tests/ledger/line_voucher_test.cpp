// The voucher of a document whose lines carry their accounts, on both
// engines: one line per document line and the balancing line of the total,
// the sides by kind, the document marked, the replace question, and every
// refusal leaving vouchers and document as they were.
#include "ledger/voucher_makers/line_voucher.h"

#include <gtest/gtest.h>

#include <deque>

#include "ledger/ledger_test_support.h"
#include "ledger/vouchers/voucher_store.h"

namespace morvantis::testing {
namespace {

using ledger::LineVoucherRequest;
using ledger::MakeResult;
using ledger::VoucherLine;

using Outcome = MakeResult::Outcome;

// All documents in these tests share this number. A voucher number is a prefix plus it, so the
// claim's voucher is BBX240315001, and kinds stay apart through their tables and prefixes.
const std::string kLinesDh = "BX240315001";

// Amounts are decimal text that store() parses. An absent field is written as NULL, which the
// tests keep distinct from "0" and from a blank account such as " ".
struct Line {
    std::optional<std::string> code;
    std::optional<std::string> item;
    std::optional<std::string> amount;
};

// The four kinds as their windows ask for their vouchers.
LineVoucherRequest request_of(const std::string& base, const std::string& form_name, const std::string& type,
                              const std::string& prefix, bool lines_on_debit) {
    // The fields are filled by position, so their order must follow LineVoucherRequest. For the
    // base "BXD" the tables are BXD1 for the header and BXD2 for the lines, the names the raw SQL
    // below uses.
    return {base + "1", base + "2", kLinesDh, form_name, type, "转" + kLinesDh + form_name,
            prefix, lines_on_debit, "张三"};
}
// These constants are built during static initialisation and read kLinesDh, so they must stay
// below it in this file. The last argument picks the side of the document's lines; the balancing
// line takes the other.
const LineVoucherRequest kClaim = request_of("BXD", "报销单", "付款凭证", "B", true);
const LineVoucherRequest kIncome = request_of("qtsr", "其它收入", "收款凭证", "Q", false);
const LineVoucherRequest kCustomerExpense = request_of("WLFYkh", "应收往来费用", "转帐凭证", "Y", false);

// The id and the fields not set here keep their defaults, so a whole-line comparison also demands
// that quantity, price and currency were left alone. Decimal() as a side means a stored zero, not
// NULL.
VoucherLine expected_line(const std::string& summary, std::string code, std::optional<std::string> name,
                          std::optional<Decimal> debit, std::optional<Decimal> credit) {
    VoucherLine l;
    l.summary = summary;
    l.account_code = std::move(code);
    l.account_name = std::move(name);
    l.debit = debit;
    l.credit = credit;
    return l;
}

class LineVoucherTest : public VoucherTest {
protected:
    // Writes the document as unconverted. The total is passed apart from the lines so that the two
    // can disagree, and zzcode and zzname name the balancing account. Earlier rows are not
    // cleared: a second call for the same request would leave two documents under one number.
    void store(const LineVoucherRequest& r, const std::optional<std::string>& zje, const std::vector<Line>& lines,
               const std::string& zzcode = "101", const std::string& zzname = "现金") {
        c().insert_row(r.header_table, {{"dh", kLinesDh},
                                        {"rq", "2024-03-15"},
                                        {"ZZCODE", zzcode},
                                        {"ZZNAME", zzname},
                                        {"zje", zje ? db::Value(Decimal::from(*zje)) : db::Value()},
                                        {"PZZT", "未转入"}});
        for (auto& line : lines)
            c().insert_row(r.lines_table,
                           {{"km_code", line.code ? db::Value(*line.code) : db::Value()},
                            {"km_name", line.item ? db::Value(*line.item) : db::Value()},
                            {"je", line.amount ? db::Value(Decimal::from(*line.amount)) : db::Value()},
                            {"dh", kLinesDh},
                            {"rq", "2024-03-15"},
                            {"PZZT", "未转入"}});
    }

    // With no answers given, a replace question fails the test and is answered No.
    MakeResult make(const LineVoucherRequest& r, std::deque<bool> answers = {}) {
        return ledger::make_voucher_from_lines(c(), r, scripted_replace_answers(questions, std::move(answers)));
    }

    // The document's voucher states, header first, then its lines.
    std::vector<std::string> marks(const LineVoucherRequest& r) {
        std::vector<std::string> out{
            c().scalar("select PZZT from " + r.header_table + " where dh=?", {kLinesDh}).text()};
        // Ordering by ID keeps the marks in line with the order in which store() inserted the
        // lines.
        for (auto& row : c().query("select PZZT from " + r.lines_table + " where dh=? order by ID", {kLinesDh}).rows)
            out.push_back(row[0].text());
        return out;
    }

    // GoogleTest builds a new fixture for each test, so this starts at 0 there, but it adds up
    // over several make() calls within one test.
    int questions = 0;
};

TEST_P(LineVoucherTest, ClaimDebitsItsLinesAndCreditsTheBalancingAccount) {
    // 150 + 50 + 0 equals the total of 200. The zero line is there to show that it still gets its
    // own voucher line, with zero on both sides.
    store(kClaim, "200", {{"551002", "差旅费", "150"}, {"551001", "办公费", "50"}, {"551009", "其他", "0"}});
    auto result = make(kClaim);
    ASSERT_EQ(result.outcome, Outcome::Made) << result.message;
    EXPECT_EQ(result.message, "产生报销单*付款凭证记帐凭证转入完毕！");
    EXPECT_EQ(questions, 0);
    auto voucher = ledger::read_voucher(c(), "B" + kLinesDh);
    ASSERT_TRUE(voucher);
    const auto& h = voucher->header;
    EXPECT_EQ(h.date, "2024-03-15");
    EXPECT_EQ(h.type, "付款凭证");
    EXPECT_EQ(h.attachments, 1);
    EXPECT_EQ(h.maker, "张三");
    EXPECT_EQ(h.debit_total, Decimal(200));
    EXPECT_EQ(h.credit_total, Decimal(200));
    EXPECT_EQ(h.state, "未审核");
    const std::string summary = "转" + kLinesDh + "报销单";
    std::vector<VoucherLine> expected = {expected_line(summary, "551002", "差旅费", Decimal(150), Decimal()),
                                         expected_line(summary, "551001", "办公费", Decimal(50), Decimal()),
                                         expected_line(summary, "551009", "其他", Decimal(), Decimal()),
                                         expected_line(summary, "101", "现金", Decimal(), Decimal(200))};
    // A wrong count must stop the test here, because the loop indexes both vectors up to the
    // expected size.
    ASSERT_EQ(voucher->lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The stored id can't be known beforehand, so it is copied over and the comparison decides
        // on the remaining fields.
        expected[i].id = voucher->lines[i].id;
        EXPECT_EQ(voucher->lines[i], expected[i]) << "line " << i;
    }
    EXPECT_EQ(marks(kClaim), (std::vector<std::string>{"已转入", "已转入", "已转入", "已转入"}));
}

TEST_P(LineVoucherTest, IncomeKindsCreditTheirLinesAndDebitTheBalancingAccount) {
    struct Case {
        LineVoucherRequest request;
        std::string number;
        std::string message;
    };
    for (const Case& kind : {Case{kIncome, "Q" + kLinesDh, "产生其它收入*收款凭证记帐凭证转入完毕！"},
                             Case{kCustomerExpense, "Y" + kLinesDh, "产生应收往来费用*转帐凭证记帐凭证转入完毕！"}}) {
        // The balancing code and name are stored with a trailing space, and the voucher is
        // expected to hold them without it. No cleanup is needed between the kinds, since their
        // tables and voucher numbers differ.
        store(kind.request, "80.5", {{"551002", "差旅费", "80.5"}}, "102001 ", "工商银行 ");
        auto result = make(kind.request);
        ASSERT_EQ(result.outcome, Outcome::Made) << result.message;
        EXPECT_EQ(result.message, kind.message);
        auto voucher = ledger::read_voucher(c(), kind.number);
        ASSERT_TRUE(voucher) << kind.number;
        EXPECT_EQ(voucher->header.type, kind.request.voucher_type);
        ASSERT_EQ(voucher->lines.size(), 2u);
        EXPECT_EQ(voucher->lines[0].account_code, "551002");
        EXPECT_EQ(voucher->lines[0].debit, Decimal());
        EXPECT_EQ(voucher->lines[0].credit, Decimal::from("80.5"));
        EXPECT_EQ(voucher->lines[1].account_code, "102001");
        EXPECT_EQ(voucher->lines[1].account_name, "工商银行");
        EXPECT_EQ(voucher->lines[1].debit, Decimal::from("80.5"));
        EXPECT_EQ(voucher->lines[1].credit, Decimal());
        EXPECT_EQ(marks(kind.request), (std::vector<std::string>{"已转入", "已转入"}));
    }
}

TEST_P(LineVoucherTest, StoredVoucherReplacedAfterYesKeptAfterNo) {
    store(kClaim, "200", {{"551002", "差旅费", "200"}});
    ASSERT_TRUE(make(kClaim).made());
    // The line and the total both move to 300, since a document out of balance would be refused.
    // The marks are reset so that the checks below can tell an untouched document from one marked
    // again.
    c().execute("update BXD2 set je=300 where dh=?", {kLinesDh});
    c().execute("update BXD1 set zje=300, PZZT='未转入' where dh=?", {kLinesDh});
    c().execute("update BXD2 set PZZT='未转入' where dh=?", {kLinesDh});

    auto kept = make(kClaim, {false});
    EXPECT_EQ(kept.outcome, Outcome::Kept);
    EXPECT_EQ(questions, 1);
    // The document now says 300, so 200 proves the stored voucher survived the No.
    EXPECT_EQ(ledger::read_voucher(c(), "B" + kLinesDh)->header.debit_total, Decimal(200));
    EXPECT_EQ(marks(kClaim), (std::vector<std::string>{"未转入", "未转入"}));

    auto replaced = make(kClaim, {true});
    ASSERT_EQ(replaced.outcome, Outcome::Made) << replaced.message;
    EXPECT_EQ(questions, 2);
    auto voucher = ledger::read_voucher(c(), "B" + kLinesDh);
    EXPECT_EQ(voucher->header.debit_total, Decimal(300));
    ASSERT_EQ(voucher->lines.size(), 2u);
    EXPECT_EQ(voucher->lines[0].debit, Decimal(300));
    // Counts the header rows directly, to show that the old voucher was removed and not left
    // beside the new one.
    EXPECT_EQ(count("jzpz1", "j1", "B" + kLinesDh), 1);
    EXPECT_EQ(marks(kClaim), (std::vector<std::string>{"已转入", "已转入"}));
}

TEST_P(LineVoucherTest, BookedVoucherRefusedWithoutQuestionNothingChanged) {
    store(kClaim, "200", {{"551002", "差旅费", "200"}});
    ASSERT_TRUE(make(kClaim).made());
    // Resetting the header alone leaves it and its line with different marks, so a refusal that
    // changed either one would show.
    c().execute("update BXD1 set PZZT='未转入' where dh=?", {kLinesDh});
    // set_voucher_state is given the current state as well as the new one, so this follows the
    // voucher: 未审核 to 已登帐, then 已登帐 to 已结转.
    std::string_view from = "未审核";
    for (std::string_view booked : {"已登帐", "已结转"}) {
        ledger::set_voucher_state(c(), "B" + kLinesDh, from, booked);
        from = booked;
        auto before = ledger::read_voucher(c(), "B" + kLinesDh);
        auto result = make(kClaim, {});
        EXPECT_EQ(result.outcome, Outcome::Refused);
        EXPECT_EQ(result.message, ledger::booked_voucher_refusal("B" + kLinesDh, std::string(booked)));
        EXPECT_EQ(questions, 0);
        EXPECT_EQ(ledger::read_voucher(c(), "B" + kLinesDh), before);
        EXPECT_EQ(marks(kClaim), (std::vector<std::string>{"未转入", "已转入"}));
    }
}

TEST_P(LineVoucherTest, RefusedDocumentsWriteNothing) {
    struct Case {
        const char* why;
        std::optional<std::string> zje;
        std::vector<Line> lines;
        std::string zzcode;
        // The refusal text expected, or empty for the case that must succeed.
        std::string message;
    };
    // Each refused case breaks one rule and meets the others, so its message points at that rule:
    // 150 against 200 fails on balance, while 200 plus a NULL amount still makes 200 and passes. A
    // blank account counts as missing, and the message numbers lines from 1.
    const std::vector<Case> cases = {
        {"lines short of the total", "200", {{"551002", "差旅费", "150"}}, "101", "单据的借贷两方不相等!"},
        {"an empty amount counts 0", "200", {{"551002", "差旅费", "200"}, {"551001", "办公费", std::nullopt}}, "101",
         ""},
        {"lines without a total", std::nullopt, {{"551002", "差旅费", "10"}}, "101", "单据的借贷两方不相等!"},
        {"a line without account", "200", {{"551002", "差旅费", "100"}, {" ", "办公费", "100"}}, "101",
         "第2行没有科目代码,不能转入记帐凭证！"},
        {"no balancing account", "200", {{"551002", "差旅费", "200"}}, " ", "单据没有指定对方科目,不能转入记帐凭证！"},
        {"a line account not in the chart", "200", {{"551099", "差旅费", "200"}}, "101",
         "科目代码551099不在会计科目中,不能转入记帐凭证！"},
        {"a balancing account not in the chart", "200", {{"551002", "差旅费", "200"}}, "109009",
         "科目代码109009不在会计科目中,不能转入记帐凭证！"},
    };
    for (const Case& refusal : cases) {
        // Every case reuses the same document number, so rows left from the previous one would be
        // mixed into its lines.
        c().execute("delete from BXD1");
        c().execute("delete from BXD2");
        store(kClaim, refusal.zje, refusal.lines, refusal.zzcode);
        auto result = make(kClaim);
        if (refusal.message.empty()) {  // the case that passes, beside the ones that do not
            EXPECT_TRUE(result.made()) << refusal.why << ": " << result.message;
            // Without this the voucher would remain, and the voucher_exists check of the next case
            // would fail.
            ledger::delete_voucher(c(), "B" + kLinesDh);
            continue;
        }
        EXPECT_EQ(result.outcome, Outcome::Refused) << refusal.why;
        EXPECT_EQ(result.message, refusal.message) << refusal.why;
        EXPECT_FALSE(ledger::voucher_exists(c(), "B" + kLinesDh)) << refusal.why;
        EXPECT_EQ(marks(kClaim)[0], "未转入") << refusal.why;
    }
    // The last case's lines stay in BXD2, so a missing header alone must be enough for the
    // refusal.
    c().execute("delete from BXD1");
    auto missing = make(kClaim);
    EXPECT_EQ(missing.outcome, Outcome::Refused);
    EXPECT_EQ(missing.message, "单据" + kLinesDh + "不存在,不能转入记帐凭证！");
    // Covers all the calls above: neither the refusals nor the passing case asked to replace
    // anything.
    EXPECT_EQ(questions, 0);
}

// Runs each test above once for every engine that EngineValues() yields.
INSTANTIATE_TEST_SUITE_P(Engines, LineVoucherTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
