#include "ledger/vouchers/voucher_store.h"

#include <gtest/gtest.h>

#include "ledger/ledger_test_support.h"

namespace morvantis::testing {
namespace {

using ledger::Voucher;
using ledger::VoucherError;

class VoucherStoreTest : public VoucherTest {};

TEST_P(VoucherStoreTest, WriteReadAndDeleteRoundTrip) {
    Voucher v;
    v.header.number = "  PZ001 ";
    v.header.date = "2024-3-5";
    v.header.type = "收款凭证";
    v.header.attachments = 2;
    v.header.maker = "张三";
    v.header.debit_total = amount("150.1234");
    v.header.credit_total = amount("150.1234");
    auto full = voucher_line("101", amount("150.1234"), Decimal());
    full.account_name = "现金";
    full.summary = "收货款";
    full.quantity = amount("2");
    full.price = amount("75.0617");
    full.currency = "美元";
    full.rate = amount("8.27");
    full.currency_amount = amount("18.1528");
    // Only the account and the credit: the rest keeps the table's defaults.
    auto bare = voucher_line("501", std::nullopt, amount("150.1234"));
    v.lines = {full, bare};

    auto id = ledger::write_voucher(c(), v);
    EXPECT_GT(id, 0);

    auto read = ledger::read_voucher(c(), "PZ001");
    ASSERT_TRUE(read);
    Voucher expected = v;
    expected.header.id = id;
    expected.header.number = "PZ001";        // stored trimmed
    expected.header.date = "2024-03-05";     // stored in the one date form
    ASSERT_EQ(read->lines.size(), 2u);
    expected.lines[0].id = read->lines[0].id;
    expected.lines[1].id = read->lines[1].id;
    EXPECT_LT(read->lines[0].id, read->lines[1].id);
    EXPECT_EQ(*read, expected);

    // Every line carries the header's number, state and date.
    auto lines = c().query("select j0, flag, rq from jzpz2 order by ID");
    ASSERT_EQ(lines.rows.size(), 2u);
    for (auto& row : lines.rows) {
        EXPECT_EQ(row[0].text(), "PZ001");
        EXPECT_EQ(row[1].text(), "未审核");
        EXPECT_EQ(row[2].text(), "2024-03-05");
    }

    EXPECT_TRUE(ledger::voucher_exists(c(), "PZ001"));
    EXPECT_EQ(ledger::voucher_state(c(), "PZ001"), "未审核");
    EXPECT_TRUE(ledger::delete_voucher(c(), " PZ001"));
    EXPECT_FALSE(ledger::read_voucher(c(), "PZ001"));
    EXPECT_FALSE(ledger::voucher_exists(c(), "PZ001"));
    EXPECT_EQ(count("jzpz2", "j0", "PZ001"), 0);
    EXPECT_FALSE(ledger::delete_voucher(c(), "PZ001"));
    EXPECT_EQ(ledger::voucher_state(c(), "PZ001"), std::nullopt);
}

TEST_P(VoucherStoreTest, NumberRules) {
    struct Case {
        std::string number;
        std::optional<std::string> refusal;
    };
    const std::string twenty_chinese = [] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += "凭";
        return s;
    }();
    std::vector<Case> cases = {
        {"   ", ledger::kEmptyVoucherNumberMessage},
        {"12345678901234567890", std::nullopt},                        // 20 is accepted
        {"123456789012345678901", ledger::kVoucherNumberTooLongMessage},  // 21 is not
        {" 12345678901234567890 ", std::nullopt},                      // blanks around do not count
        {twenty_chinese, std::nullopt},                                // characters, not bytes
        {twenty_chinese + "1", ledger::kVoucherNumberTooLongMessage},
    };
    for (auto& k : cases) {
        SCOPED_TRACE("number '" + k.number + "'");
        EXPECT_EQ(ledger::voucher_number_problem(k.number), k.refusal);
        auto before_headers = c().scalar("select count(*) from jzpz1").integer();
        auto before_lines = c().scalar("select count(*) from jzpz2").integer();
        if (k.refusal) {
            try {
                ledger::write_voucher(c(), simple_voucher(k.number));
                ADD_FAILURE() << "written";
            } catch (const VoucherError& e) {
                EXPECT_EQ(e.what(), *k.refusal);
            }
            EXPECT_EQ(c().scalar("select count(*) from jzpz1").integer(), before_headers);
            EXPECT_EQ(c().scalar("select count(*) from jzpz2").integer(), before_lines);
        } else {
            ledger::write_voucher(c(), simple_voucher(k.number));
            EXPECT_TRUE(ledger::read_voucher(c(), k.number));
            ledger::delete_voucher(c(), k.number);
        }
    }
}

// A number is taken by a header alone or by lines alone, as a writer that
// failed half-way leaves them; and the number compares as the database
// compares text.
TEST_P(VoucherStoreTest, HeaderOrLinesAloneTakeTheNumber) {
    c().execute("insert into jzpz1 (j1, flag) values ('H001', '未审核')");
    c().execute("insert into jzpz2 (j0, flag) values ('L001', '审核通过')");
    for (const char* number : {"H001", "L001", "h001 "}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(ledger::voucher_exists(c(), number));
        try {
            ledger::write_voucher(c(), simple_voucher(number));
            ADD_FAILURE() << "written";
        } catch (const VoucherError& e) {
            EXPECT_STREQ(e.what(), ledger::kVoucherNumberTakenMessage);
        }
    }
    EXPECT_EQ(count("jzpz1", "j1", "H001"), 1);
    EXPECT_EQ(count("jzpz2", "j0", "H001"), 0);
    EXPECT_EQ(count("jzpz1", "j1", "L001"), 0);
    EXPECT_EQ(ledger::voucher_state(c(), "H001"), "未审核");
    EXPECT_EQ(ledger::voucher_state(c(), "L001"), "审核通过");
    EXPECT_FALSE(ledger::read_voucher(c(), "L001"));  // found by its header
}

TEST_P(VoucherStoreTest, BookedInEitherTableAndDeletedAllTheSame) {
    struct Case {
        const char* number;
        const char* header_state;  // nullptr: no header
        const char* line_state;    // nullptr: no lines
        std::optional<std::string> booked;
    };
    std::vector<Case> cases = {
        {"B1", "未审核", "未审核", std::nullopt},
        {"B2", "审核通过", "审核通过", std::nullopt},
        {"B3", "已登帐", "已登帐", "已登帐"},
        {"B4", "已结转", "已结转", "已结转"},
        {"B5", "未审核", "已结转", "已结转"},  // rows that disagree
        {"B6", "已登帐", nullptr, "已登帐"},
        {"B7", nullptr, "已结转", "已结转"},
        {"B8", "已登帐", "已结转", "已结转"},  // closed outranks posted
        {"B9", "已结转", "已登帐", "已结转"},
    };
    for (auto& k : cases) {
        if (k.header_state) c().execute("insert into jzpz1 (j1, flag) values (?, ?)", {k.number, k.header_state});
        if (k.line_state)
            for (int i = 0; i < 2; ++i) c().execute("insert into jzpz2 (j0, flag) values (?, ?)", {k.number, k.line_state});
    }
    for (auto& k : cases) {
        SCOPED_TRACE(k.number);
        EXPECT_EQ(ledger::voucher_booked_state(c(), k.number), k.booked);
        EXPECT_EQ(ledger::voucher_is_booked(c(), k.number), k.booked.has_value());
        // Deletion tests no state: posted and closed vouchers go as well.
        EXPECT_TRUE(ledger::delete_voucher(c(), k.number));
        EXPECT_FALSE(ledger::voucher_exists(c(), k.number));
    }
}

TEST_P(VoucherStoreTest, RewriteKeepsTheHeaderRowAndReplacesTheLines) {
    auto id = ledger::write_voucher(c(), simple_voucher("PZ1"));
    ledger::write_voucher(c(), simple_voucher("PZ3"));

    // Renumbered with one changed line set: the header row stays.
    auto changed = simple_voucher("PZ2", "80.00");
    changed.lines.push_back(voucher_line("517", amount("0"), amount("0")));
    EXPECT_EQ(ledger::rewrite_voucher(c(), "PZ1", changed), id);
    EXPECT_FALSE(ledger::voucher_exists(c(), "PZ1"));
    auto read = ledger::read_voucher(c(), "PZ2");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->header.id, id);
    EXPECT_EQ(read->header.debit_total, amount("80"));
    EXPECT_EQ(read->lines.size(), 3u);

    // Saved again under the same number: exactly one set of lines.
    changed.lines.pop_back();
    EXPECT_EQ(ledger::rewrite_voucher(c(), "PZ2", changed), id);
    EXPECT_EQ(count("jzpz2", "j0", "PZ2"), 2);
    EXPECT_EQ(count("jzpz1", "j1", "PZ2"), 1);

    // Another voucher's number, or a voucher that is gone, is refused and
    // changes nothing.
    auto before = ledger::read_voucher(c(), "PZ2");
    auto to_pz3 = changed;
    to_pz3.header.number = "PZ3";
    EXPECT_THROW(ledger::rewrite_voucher(c(), "PZ2", to_pz3), VoucherError);
    EXPECT_THROW(ledger::rewrite_voucher(c(), "PZ9", changed), VoucherError);
    EXPECT_EQ(ledger::read_voucher(c(), "PZ2"), before);
    EXPECT_EQ(count("jzpz2", "j0", "PZ3"), 2);
}

TEST_P(VoucherStoreTest, StateMovesUpdateBothTablesAndStampOnlyTheHeader) {
    auto with_rate = [](const std::string& number) {
        auto v = simple_voucher(number);
        v.lines[0].currency = "美元";
        v.lines[0].rate = amount("8.27");
        return v;
    };
    ledger::write_voucher(c(), with_rate("A1"));
    auto rejected = with_rate("A2");
    rejected.header.state = std::string(ledger::kRejected);
    ledger::write_voucher(c(), rejected);
    auto posted = with_rate("A3");
    posted.header.state = std::string(ledger::kPosted);
    ledger::write_voucher(c(), posted);

    // Approve all.
    auto moved = ledger::move_voucher_states(c(), {ledger::kUnreviewed, ledger::kApproved, ledger::kRejected},
                                             ledger::kApproved,
                                             ledger::StateStamp{ledger::StateStamp::Role::Reviewer, "李四"});
    EXPECT_EQ(moved, 2);
    for (const char* number : {"A1", "A2"}) {
        SCOPED_TRACE(number);
        auto v = ledger::read_voucher(c(), number);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->header.state, "审核通过");
        EXPECT_EQ(v->header.reviewer, "李四");
        EXPECT_EQ(c().scalar("select count(*) from jzpz2 where j0 = ? and flag = '审核通过'", {number}).integer(), 2);
        // A line's j4 and j5 are its currency and rate, not the reviewer.
        EXPECT_EQ(v->lines[0].currency, "美元");
        EXPECT_EQ(v->lines[0].rate, amount("8.27"));
    }
    EXPECT_EQ(ledger::voucher_state(c(), "A3"), "已登帐");

    // One voucher, with the poster.
    ledger::set_voucher_state(c(), "A1", ledger::kApproved, ledger::kPosted,
                              ledger::StateStamp{ledger::StateStamp::Role::Poster, "王五"});
    auto a1 = ledger::read_voucher(c(), "A1");
    EXPECT_EQ(a1->header.state, "已登帐");
    EXPECT_EQ(a1->header.poster, "王五");
    EXPECT_EQ(c().scalar("select count(*) from jzpz2 where j0 = 'A1' and flag = '已登帐'").integer(), 2);

    // Closed is final; unknown vouchers and words are refused.
    ledger::set_voucher_state(c(), "A3", ledger::kPosted, ledger::kClosed);
    EXPECT_THROW(ledger::set_voucher_state(c(), "A3", ledger::kClosed, ledger::kApproved), VoucherError);
    EXPECT_THROW(ledger::move_voucher_states(c(), {ledger::kClosed}, ledger::kPosted), VoucherError);
    EXPECT_THROW(ledger::set_voucher_state(c(), "A9", ledger::kUnreviewed, ledger::kApproved), VoucherError);
    EXPECT_THROW(ledger::set_voucher_state(c(), "A1", ledger::kPosted, "已审核"), VoucherError);
    EXPECT_EQ(ledger::voucher_state(c(), "A3"), "已结转");
    EXPECT_EQ(c().scalar("select count(*) from jzpz2 where j0 = 'A3' and flag = '已结转'").integer(), 2);
}

// The entry window's save and delete, and a move of one voucher, act only on
// the state they expect: a voucher approved, posted or closed by someone else
// in between is refused with its state named, and nothing changes.
TEST_P(VoucherStoreTest, GuardsRefuseAVoucherMovedMeanwhile) {
    struct Case {
        std::string_view state;
        bool editable;
    };
    const Case cases[] = {
        {ledger::kUnreviewed, true}, {ledger::kRejected, true}, {ledger::kApproved, false},
        {ledger::kPosted, false},    {ledger::kClosed, false},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(std::string(k.state));
        c().execute("delete from jzpz2");
        c().execute("delete from jzpz1");
        ledger::write_voucher(c(), simple_voucher("G1"));
        if (k.state != ledger::kUnreviewed) ledger::set_voucher_state(c(), "G1", ledger::kUnreviewed, k.state);
        const auto before = ledger::read_voucher(c(), "G1");
        auto changed = simple_voucher("G2", "80.00");

        auto refused = [&](auto&& operation, const std::string& message) {
            try {
                operation();
                ADD_FAILURE() << "not refused";
            } catch (const VoucherError& e) {
                EXPECT_EQ(e.what(), message);
            }
            EXPECT_EQ(ledger::read_voucher(c(), "G1"), before);
            EXPECT_FALSE(ledger::voucher_exists(c(), "G2"));
        };
        const std::string state(k.state);
        if (k.editable) {
            // A move from another state than the stored one is refused.
            refused([&] { ledger::set_voucher_state(c(), "G1", ledger::kApproved, ledger::kPosted); },
                    "记帐凭证G1的状态已变为" + state + ",请重新载入!");
            EXPECT_EQ(ledger::rewrite_voucher(c(), "G1", changed), before->header.id);
            EXPECT_TRUE(ledger::delete_editable_voucher(c(), "G2"));
            EXPECT_FALSE(ledger::voucher_exists(c(), "G2"));
            EXPECT_FALSE(ledger::delete_editable_voucher(c(), "G2"));  // gone already: nothing to do
        } else {
            refused([&] { ledger::rewrite_voucher(c(), "G1", changed); }, "记帐凭证G1的状态为" + state + ",不能修改!");
            refused([&] { ledger::delete_editable_voucher(c(), "G1"); }, "记帐凭证G1的状态为" + state + ",不能删除!");
            refused([&] { ledger::set_voucher_state(c(), "G1", ledger::kUnreviewed, ledger::kApproved); },
                    k.state == ledger::kClosed ? std::string("记帐凭证G1已结转,不能改变状态!")
                                               : "记帐凭证G1的状态已变为" + state + ",请重新载入!");
        }
    }
}

// Rows that disagree: a line in the books guards its voucher even when the
// header is still unreviewed.
TEST_P(VoucherStoreTest, GuardsReadEveryLine) {
    ledger::write_voucher(c(), simple_voucher("D1"));
    c().execute("update jzpz2 set flag = ? where ID = (select min(ID) from jzpz2 where j0 = 'D1')",
                {std::string(ledger::kPosted)});
    const auto before = ledger::read_voucher(c(), "D1");
    EXPECT_THROW(ledger::rewrite_voucher(c(), "D1", simple_voucher("D1", "50.00")), VoucherError);
    EXPECT_THROW(ledger::delete_editable_voucher(c(), "D1"), VoucherError);
    EXPECT_THROW(ledger::set_voucher_state(c(), "D1", ledger::kUnreviewed, ledger::kApproved), VoucherError);
    EXPECT_EQ(ledger::read_voucher(c(), "D1"), before);
    EXPECT_EQ(count("jzpz2", "flag", std::string(ledger::kPosted)), 1);
}

// A refusal writes nothing and leaves the caller's transaction usable; a
// rollback of the caller's transaction takes the store's writes with it.
TEST_P(VoucherStoreTest, JoinsTheCallersTransaction) {
    {
        db::Transaction outer(c());
        ledger::write_voucher(c(), simple_voucher("T1"));
        EXPECT_THROW(ledger::write_voucher(c(), simple_voucher("T1")), VoucherError);
        EXPECT_THROW(ledger::set_voucher_state(c(), "T9", ledger::kUnreviewed, ledger::kApproved), VoucherError);
        EXPECT_NO_THROW(outer.commit());
    }
    EXPECT_TRUE(ledger::read_voucher(c(), "T1"));
    {
        db::Transaction outer(c());
        ledger::delete_voucher(c(), "T1");
        ledger::write_voucher(c(), simple_voucher("T2"));
        outer.rollback();
    }
    EXPECT_TRUE(ledger::read_voucher(c(), "T1"));
    EXPECT_FALSE(ledger::voucher_exists(c(), "T2"));
}

// The amounts as they are stored, at four places, whoever writes: a voucher
// that does not balance, or whose lines are all zero, is refused by the
// store itself, new or written again, with nothing written.
TEST_P(VoucherStoreTest, RefusesAmountsThatDoNotBalanceOrAreAllZeroAsStored) {
    auto with = [](std::vector<ledger::VoucherLine> lines, const char* debit_total = nullptr,
                   const char* credit_total = nullptr, const std::string& number = "A1") {
        Voucher v = simple_voucher(number);
        v.lines = std::move(lines);
        v.header.debit_total = debit_total ? std::optional<Decimal>(amount(debit_total)) : std::nullopt;
        v.header.credit_total = credit_total ? std::optional<Decimal>(amount(credit_total)) : std::nullopt;
        return v;
    };
    auto debit = [](const char* a) { return voucher_line("101", amount(a), Decimal()); };
    auto credit = [](const char* a) { return voucher_line("501", Decimal(), amount(a)); };
    struct Case {
        const char* name;
        Voucher voucher;
        const char* refusal;  // nullptr: stored
    };
    const Case cases[] = {
        {"one side short", with({debit("100"), credit("99.99")}), ledger::kUnbalancedMessage},
        {"totals apart", with({debit("100"), credit("100")}, "100", "90"), ledger::kUnbalancedMessage},
        {"below the fourth place", with({debit("0.00001"), credit("0.00001")}), ledger::kZeroVoucherMessage},
        {"zero lines", with({debit("0"), credit("0")}), ledger::kZeroVoucherMessage},
        {"no line", with({}), ledger::kZeroVoucherMessage},
        // Rounded as stored, each line: 0.00004 is no amount, 0.00005 is 0.0001.
        {"balanced as stored", with({debit("100.00004"), credit("100")}), nullptr},
        {"rounds half away", with({debit("0.00005"), credit("0.0001")}), nullptr},
        // A close records itself even when it carried nothing.
        {"a close of nothing", with({debit("0"), credit("0")}, "0", "0", "JZ002"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ledger::voucher_amounts_problem(c.voucher).value_or(""), c.refusal ? c.refusal : "");
        if (c.refusal) {
            try {
                ledger::write_voucher(this->c(), c.voucher);
                ADD_FAILURE() << "stored";
            } catch (const VoucherError& e) {
                EXPECT_EQ(std::string(e.what()), c.refusal);
            }
            EXPECT_FALSE(ledger::voucher_exists(this->c(), c.voucher.header.number));
        } else {
            EXPECT_NO_THROW(ledger::write_voucher(this->c(), c.voucher));
            ledger::delete_voucher(this->c(), c.voucher.header.number);
        }
    }
    // Written again: the same refusal, the stored voucher as it was.
    ledger::write_voucher(c(), simple_voucher("A2"));
    const auto before = ledger::read_voucher(c(), "A2");
    EXPECT_THROW(ledger::rewrite_voucher(c(), "A2", with({debit("0.00001"), credit("0.00001")}, nullptr, nullptr, "A2")),
                 VoucherError);
    EXPECT_EQ(ledger::read_voucher(c(), "A2"), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherStoreTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
