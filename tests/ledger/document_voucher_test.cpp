/*
 * Checks how a stored document header becomes a ledger voucher through template rows, run once for
 * each database engine. A test stores a header row, adds template rows where the chart's own set
 * does not serve, calls the maker with a request and compares the voucher read back from the
 * database. The voucher number is the request's prefix plus the document number, so a second call
 * for the same document meets the voucher made before. That meeting drives the later tests: it may
 * ask whether to replace, refuse outright, or run inside a transaction the caller owns. Answers
 * are scripted, and the fixture counts the questions asked.
 */
#include "ledger/voucher_makers/document_voucher.h"

#include <gtest/gtest.h>

#include <deque>

#include "ledger/ledger_test_support.h"
#include "ledger/vouchers/voucher_store.h"

namespace morvantis::testing {
namespace {

using ledger::DocumentVoucherRequest;
using ledger::MakeResult;
using ledger::Voucher;
using ledger::VoucherLine;

using Outcome = MakeResult::Outcome;

// Shared by all tests as the document number; with a one-letter prefix it gives voucher numbers
// such as C20240305001. Its 11 characters matter to the length case in RefusalsChangeNothing.
const std::string kDh = "20240305001";

// A stock-out document as the stock-out window stores it.
struct StockOut {
    // The optional fields can be stored as NULL by setting them to nullopt, which is how a test
    // leaves a header value empty.
    std::optional<std::string> rq = "2024-03-05";
    std::string jhxs = "正常出库";
    std::optional<std::string> zje = "1000.50";
    std::optional<std::string> cbje = "800.25";
    std::optional<std::string> fkje = "500.00";
    std::string jsfs = "银行存款";
    std::optional<std::string> ccode = " 102";  // a blank in front, as typed
    std::optional<std::string> kmmc = "工商银行";
};

db::Value value_or_null(const std::optional<std::string>& text) { return text ? db::Value(*text) : db::Value(); }
// Binds a Decimal rather than the text, so the column receives a number; nullopt becomes NULL, not
// zero.
db::Value amount_or_null(const std::optional<std::string>& text) {
    return text ? db::Value(Decimal::from(*text)) : db::Value();
}

// An amount of nullopt stands for a column left NULL and differs from an amount of 0, so expected
// lines must say which of the two they mean.
VoucherLine line(std::optional<std::string> code, std::optional<std::string> name, const std::string& summary,
                 std::optional<Decimal> debit, std::optional<Decimal> credit) {
    VoucherLine l;
    l.account_code = std::move(code);
    l.account_name = std::move(name);
    l.summary = summary;
    l.debit = debit;
    l.credit = credit;
    return l;
}

class DocumentVoucherTest : public VoucherTest {
protected:
    // Inserts the columns shared by the stock-out and stock-in headers. The date, amounts and
    // account fields may each be NULL.
    void store(const std::string& table, const StockOut& d) {
        c().insert_row(table, {{"dh", kDh},
                               {"rq", value_or_null(d.rq)},
                               {"jhxs", d.jhxs},
                               {"zje", amount_or_null(d.zje)},
                               {"fkje", amount_or_null(d.fkje)},
                               {"jsfs", d.jsfs},
                               {"ccode", value_or_null(d.ccode)},
                               {"kmmc", value_or_null(d.kmmc)}});
        // The cost amount is added by a second statement for CCD1 alone, so the insert above can
        // serve both tables.
        if (table == "CCD1")
            c().execute("update CCD1 set cbje = ? where dh = ?", {amount_or_null(d.cbje), kDh});
    }

    // One row yields a debit line from jf and jfname and a credit line from df and dfname, both
    // with the amount of the header column named by jefieldname. A value starting with # names a
    // header column to read; other values are taken literally.
    void add_template(const std::string& form_name, const std::string& djlb, const std::string& pzlb,
                      const std::string& jefieldname, const std::string& jf, const std::string& jfname,
                      const std::string& df, const std::string& dfname) {
        c().execute("insert into jzpzgs (form_name, djlb, PZLB, jefieldname, jf, jfname, df, dfname) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?)",
                    {form_name, djlb, pzlb, jefieldname, jf, jfname, df, dfname});
    }

    // A valid request that other tests vary. The category picks the template rows and need not
    // equal the jhxs stored in the header: the refusal cases change it here while the document
    // stays the same.
    static DocumentVoucherRequest stock_out(const std::string& category = "正常出库") {
        return {"CCD1", kDh, "出仓单", category, "转" + kDh + "出仓单", "C", "张三"};
    }

    // Makes the voucher; the replace question is answered from `answers`.
    MakeResult make(const DocumentVoucherRequest& request, std::deque<bool> answers = {}) {
        // The counter is handed to the scripted answers and is not reset between calls, so a test
        // that calls make twice sees a running total.
        return ledger::make_voucher_from_document(c(), request, scripted_replace_answers(questions, std::move(answers)));
    }

    // Row ids are zeroed because the database assigns them; equality therefore compares content
    // and says nothing about whether rows were rewritten. A missing voucher is recorded as a
    // failure and an empty one returned, so the test can go on.
    Voucher stored(const std::string& number) {
        auto v = ledger::read_voucher(c(), number);
        EXPECT_TRUE(v) << number;
        if (!v) return {};
        v->header.id = 0;
        for (auto& l : v->lines) l.id = 0;
        return *v;
    }

    int questions = 0;
};

TEST_P(DocumentVoucherTest, TwoTemplateRowsGiveFourLinesInRowOrder) {
    store("CCD1", {});
    auto request = stock_out();
    request.form_name = " 出仓单 ";  // kind and case are matched and named trimmed
    auto result = make(request);
    EXPECT_EQ(result.outcome, Outcome::Made);
    EXPECT_EQ(result.voucher_number, "C" + kDh);
    EXPECT_EQ(result.message, "产生出仓单*正常出库记帐凭证转入完毕！");
    EXPECT_EQ(questions, 0);

    Voucher expected;
    expected.header.number = "C" + kDh;
    expected.header.date = "2024-03-05";
    expected.header.type = "转帐凭证";
    expected.header.attachments = 1;
    expected.header.maker = "张三";
    // The two template rows add up: 1000.50 from zje plus 800.25 from cbje is 1800.75 on both
    // sides.
    expected.header.debit_total = amount("1800.75");
    expected.header.credit_total = amount("1800.75");
    const std::string summary = "转" + kDh + "出仓单";
    expected.lines = {
        line("113", "应收帐款", summary, amount("1000.50"), amount("0")),
        line("501", "商品销售收入", summary, amount("0"), amount("1000.50")),
        line("511", "商品销售成本", summary, amount("800.25"), amount("0")),
        line("123", "库存商品", summary, amount("0"), amount("800.25")),
    };
    EXPECT_EQ(stored("C" + kDh), expected);
    // The review flag and date are checked on the line rows themselves. The comparison above
    // already requires four lines, so the loop cannot pass unnoticed for want of rows.
    auto lines = c().query("select flag, rq from jzpz2 where j0 = ?", {"C" + kDh});
    for (auto& row : lines.rows) {
        EXPECT_EQ(row[0].text(), "未审核");
        EXPECT_EQ(row[1].text(), "2024-03-05");
    }
}

// The stock-in window's two calls: the receipt and its payment, the bank
// account read through "#ccode" and written as the header holds it.
TEST_P(DocumentVoucherTest, StockInGetsReceiptAndPaymentVouchers) {
    store("JCD1", {.jhxs = "正常入库"});
    auto made_j = make({"JCD1", kDh, "进仓单", "正常入库", "转" + kDh + "进仓单", "J", "张三"});
    // The payment is looked up by the payment method instead of the kind of receipt, and takes its
    // 500.00 from fkje. The prefixes J and F keep the two vouchers of one document apart.
    auto made_f = make({"JCD1", kDh, "付款单", "银行存款", "转" + kDh + "进仓单付款", "F", "张三"});
    EXPECT_EQ(made_j.message, "产生进仓单*正常入库记帐凭证转入完毕！");
    EXPECT_EQ(made_f.message, "产生付款单*银行存款记帐凭证转入完毕！");

    auto j = stored("J" + kDh);
    EXPECT_EQ(j.header.debit_total, amount("1000.50"));
    auto f = stored("F" + kDh);
    EXPECT_EQ(f.header.type, "付款凭证");
    EXPECT_EQ(f.header.debit_total, amount("500"));
    EXPECT_EQ(f.header.credit_total, amount("500"));
    const std::string summary = "转" + kDh + "进仓单付款";
    // The blank in \" 102\" survives because the code came from the header; a literal code in a
    // template would be trimmed.
    std::vector<VoucherLine> expected = {
        line("202", "应付帐款", summary, amount("500"), amount("0")),
        line(" 102", "银行存款", summary, amount("0"), amount("500")),
    };
    EXPECT_EQ(f.lines, expected);
}

// An empty header value leaves its voucher column unwritten (a name the
// chart gives for the line's code excepted); a literal code is written
// trimmed; the voucher type is the last row's.
TEST_P(DocumentVoucherTest, EmptyHeaderValuesStayUnwritten) {
    // The debit name comes from kmmc, which is NULL here, so the chart's name for 113 fills it.
    // The credit code comes from a NULL ccode, which leaves no code to look up, and the literal
    // name is used trimmed.
    add_template("出仓单", "测试", "收款凭证", "zje", " 113 ", "#kmmc", "#ccode", " 银行存款 ");
    // CBJE in capitals must still find the column cbje. As the later row, this one also decides
    // the voucher type.
    add_template("出仓单", "测试", "转帐凭证", "CBJE", "511", "商品销售成本", "123", "库存商品");
    store("CCD1", {.rq = std::nullopt, .jhxs = "测试", .cbje = std::nullopt, .ccode = std::nullopt,
                   .kmmc = std::nullopt});
    auto result = make(stock_out("测试"));
    ASSERT_EQ(result.outcome, Outcome::Made) << result.message;

    auto v = stored("C" + kDh);
    EXPECT_EQ(v.header.type, "转帐凭证");
    EXPECT_EQ(v.header.date, std::nullopt);
    // The NULL cbje adds nothing, so the totals are the 1000.50 of the first row alone.
    EXPECT_EQ(v.header.debit_total, amount("1000.50"));
    EXPECT_EQ(v.header.credit_total, amount("1000.50"));
    const std::string summary = "转" + kDh + "出仓单";
    // In the last two lines the side that should carry the NULL cbje is nullopt while the opposite
    // side is still written as 0.
    std::vector<VoucherLine> expected = {
        line("113", "应收帐款", summary, amount("1000.50"), amount("0")),
        line(std::nullopt, "银行存款", summary, amount("0"), amount("1000.50")),
        line("511", "商品销售成本", summary, std::nullopt, amount("0")),
        line("123", "库存商品", summary, amount("0"), std::nullopt),
    };
    EXPECT_EQ(v.lines, expected);
    EXPECT_EQ(c().scalar("select count(*) from jzpz2 where j0 = ? and rq is null", {"C" + kDh}).integer(), 4);
}

// No keeps the old voucher as it is; Yes leaves exactly one voucher of the
// number, made anew and unreviewed, also when the old one was reviewed.
TEST_P(DocumentVoucherTest, ReplaceQuestion) {
    store("CCD1", {});
    ASSERT_TRUE(make(stock_out()).made());
    // A rejected voucher has been through review yet may still be replaced, unlike the posted and
    // closed ones in BookedVoucherIsNotReplaced.
    ledger::set_voucher_state(c(), "C" + kDh, ledger::kUnreviewed, ledger::kRejected);
    auto old = stored("C" + kDh);
    // Changing the document makes a rebuilt voucher recognisable: 2000 plus 800.25 gives 2800.25
    // instead of 1800.75.
    c().execute("update CCD1 set zje = 2000 where dh = ?", {kDh});

    auto kept = make(stock_out(), {false});
    EXPECT_EQ(kept.outcome, Outcome::Kept);
    EXPECT_EQ(kept.message, "");
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(stored("C" + kDh), old);

    auto made = make(stock_out(), {true});
    EXPECT_EQ(made.outcome, Outcome::Made);
    EXPECT_EQ(questions, 2);
    auto v = stored("C" + kDh);
    EXPECT_EQ(v.header.state, "未审核");
    EXPECT_EQ(v.header.debit_total, amount("2800.25"));
    EXPECT_EQ(v.lines.size(), 4u);
    EXPECT_EQ(v.lines[0].debit, amount("2000"));
    // Counting rows in the tables shows leftovers of the old voucher, which would make two headers
    // or eight lines.
    EXPECT_EQ(count("jzpz1", "j1", "C" + kDh), 1);
    EXPECT_EQ(count("jzpz2", "j0", "C" + kDh), 4);
    EXPECT_EQ(c().scalar("select count(*) from jzpz2 where flag <> '未审核'").integer(), 0);
}

// A header left without lines counts as a voucher of the number: it is
// replaced after the question, not joined by a second header.
TEST_P(DocumentVoucherTest, HeaderWithoutLinesIsReplaced) {
    store("CCD1", {});
    c().execute("insert into jzpz1 (j1, flag) values (?, '未审核')", {"C" + kDh});
    EXPECT_TRUE(make(stock_out(), {true}).made());
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(count("jzpz1", "j1", "C" + kDh), 1);
    EXPECT_EQ(stored("C" + kDh).header.debit_total, amount("1800.75"));
}

TEST_P(DocumentVoucherTest, BookedVoucherIsNotReplaced) {
    store("CCD1", {});
    ASSERT_TRUE(make(stock_out()).made());
    // Holds the state the voucher is in now, since each change names both the old and the new
    // state: unreviewed to posted, then posted to closed.
    std::string_view from = ledger::kUnreviewed;
    for (auto state : {ledger::kPosted, ledger::kClosed}) {
        SCOPED_TRACE(std::string(state));
        ledger::set_voucher_state(c(), "C" + kDh, from, state);
        from = state;
        auto old = stored("C" + kDh);
        auto result = make(stock_out());
        EXPECT_EQ(result.outcome, Outcome::Refused);
        EXPECT_EQ(result.message, "记帐凭证C" + kDh + std::string(state) + ",不能删除后重新转入！");
        EXPECT_EQ(questions, 0);
        EXPECT_EQ(stored("C" + kDh), old);
    }
}

// Each refusal names its cause, asks nothing and leaves the voucher already
// made for the document as it was.
TEST_P(DocumentVoucherTest, RefusalsChangeNothing) {
    // Each of these rows has one defect: an amount column the header lacks, an account column it
    // lacks, and a column that holds text instead of an amount. The rows must exist, or the
    // request would be refused earlier for having no template.
    add_template("出仓单", "缺金额字段", "转帐凭证", "yfje", "113", "应收帐款", "501", "商品销售收入");
    add_template("出仓单", "缺科目字段", "转帐凭证", "zje", "113", "应收帐款", "#skkm", "商品销售收入");
    add_template("出仓单", "非金额", "转帐凭证", "jsfs", "113", "应收帐款", "501", "商品销售收入");
    store("CCD1", {});
    ASSERT_TRUE(make(stock_out()).made());
    auto old = stored("C" + kDh);
    // Totals over both tables catch a voucher written under some other number, which rereading the
    // old one would miss.
    auto headers = c().scalar("select count(*) from jzpz1").integer();
    auto lines = c().scalar("select count(*) from jzpz2").integer();

    struct Case {
        DocumentVoucherRequest request;
        std::string message;
    };
    // Copies the valid request and changes one field, so the refusal can have no other cause.
    auto with = [](auto change) {
        auto r = stock_out();
        change(r);
        return r;
    };
    // The ten-letter prefix and the 11 characters of the document number make 21, one over the
    // limit of 20.
    std::vector<Case> cases = {
        {stock_out("大宗出库"), "没有出仓单*大宗出库的凭证模板,不能转入记帐凭证！"},
        {stock_out("缺金额字段"), "凭证模板出仓单*缺金额字段所用的字段yfje在单据中不存在,不能转入记帐凭证！"},
        {stock_out("缺科目字段"), "凭证模板出仓单*缺科目字段所用的字段skkm在单据中不存在,不能转入记帐凭证！"},
        {stock_out("非金额"), "单据的字段jsfs不是金额,不能转入记帐凭证！"},
        {with([](auto& r) { r.number_prefix = "CCCCCCCCCC"; }), "凭证编号不能超过20位!"},
        {with([](auto& r) { r.document_number = "20990101001"; }), "单据20990101001不存在,不能转入记帐凭证！"},
        {with([](auto& r) { r.header_table = "XYZ1"; }), "单据表XYZ1不存在,不能转入记帐凭证！"},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.message);
        auto result = make(k.request);
        EXPECT_EQ(result.outcome, Outcome::Refused);
        EXPECT_EQ(result.message, k.message);
    }
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(stored("C" + kDh), old);
    EXPECT_EQ(c().scalar("select count(*) from jzpz1").integer(), headers);
    EXPECT_EQ(c().scalar("select count(*) from jzpz2").integer(), lines);
}

// Made inside the posting's transaction: a rollback of that transaction
// brings the old voucher back; a refusal or a No leaves it able to commit.
TEST_P(DocumentVoucherTest, JoinsThePostingTransaction) {
    store("CCD1", {});
    ASSERT_TRUE(make(stock_out()).made());
    auto old = stored("C" + kDh);
    // Runs before the transaction opens, so the rollback keeps the 2000 and the rebuilt voucher
    // can be told from the old one.
    c().execute("update CCD1 set zje = 2000 where dh = ?", {kDh});
    {
        db::Transaction posting(c());
        c().execute("update CCD1 set rzzt = '已入帐' where dh = ?", {kDh});
        ASSERT_TRUE(make(stock_out(), {true}).made());
        // Read on the same connection before the rollback, to prove the replacement really took
        // place and the later comparison is not passing because nothing was done.
        EXPECT_EQ(stored("C" + kDh).header.debit_total, amount("2800.25"));
        posting.rollback();
    }
    EXPECT_EQ(stored("C" + kDh), old);
    EXPECT_EQ(count("jzpz2", "j0", "C" + kDh), 4);
    {
        db::Transaction posting(c());
        c().execute("update CCD1 set rzzt = '已入帐' where dh = ?", {kDh});
        EXPECT_EQ(make(stock_out(), {false}).outcome, Outcome::Kept);
        EXPECT_EQ(make(stock_out("大宗出库")).outcome, Outcome::Refused);
        // Committing after a No and a refusal shows that neither ended the outer transaction; the
        // rzzt read below confirms its own update was kept.
        EXPECT_NO_THROW(posting.commit());
    }
    EXPECT_EQ(c().scalar("select rzzt from CCD1 where dh = ?", {kDh}).text(), "已入帐");
    EXPECT_EQ(stored("C" + kDh), old);
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentVoucherTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
