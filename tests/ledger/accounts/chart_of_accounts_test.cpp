// The chart of accounts store on both engines: the template's chart and
// voucher types, adding on both levels, modifying the selected account
// only, deleting a subtree, and every refusal leaving the table as it was.
#include "ledger/accounts/chart_of_accounts.h"

#include <gtest/gtest.h>

#include <set>

#include "common/text.h"
#include "ledger/accounts/account_codes.h"
#include "ledger/accounts/account_test_support.h"
#include "platform/db/errors.h"

namespace morvantis::testing {
namespace {

using namespace ledger;

// The chart store's add, change and delete calls run against a real table, and every test except
// the one on the template's chart first swaps in a small chart through use_chart. Refusals go
// through expect_refused or the name test's own helper, and successful writes are mostly read back
// as one joined text by stored, so a wrong column shows up in a single comparison.
class ChartOfAccountsTest : public AccountTest {
protected:
    // A refusal: its message, and the chart as it was.
    template <typename Action>
    void expect_refused(Action action, const std::string& message) {
        // The snapshot covers code, name, limit and department flag in ID order, so an added,
        // removed or half-changed row shows as a difference in the comparison after the action.
        auto before = c().query("select CCODE, ccode_name, kmsx, bmhs from km_code1 order by ID").rows;
        try {
            action();
            // ADD_FAILURE records the failure without leaving the function, so the chart is still
            // compared when the action was wrongly accepted. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "accepted, expected " << message;
        } catch (const AccountError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(c().query("select CCODE, ccode_name, kmsx, bmhs from km_code1 order by ID").rows, before);
    }

    // The limit is passed as text because the store parses what was typed. A null class stands for
    // an account added on the tab that shows every class.
    static NewAccount typed(std::string code, std::string name, std::optional<std::string> account_class = "资产",
                            std::string limit = "", BalanceSide side = BalanceSide::Debit) {
        NewAccount a;
        a.code = std::move(code);
        a.name = std::move(name);
        a.account_class = std::move(account_class);
        a.limit = std::move(limit);
        a.side = side;
        return a;
    }

    // code, name, level, class, side, limit, balances as stored.
    std::string stored(const std::string& code) {
        auto rows = c().query(
            "select CCODE, ccode_name, igrade, cclass, yefx, bmhs, kmsx, x1, x2, x3, x4, x5, x6, x7 from km_code1 "
            "where CCODE=?",
            {code});
        // A missing or doubled code comes back as text such as "rows: 0", so the caller's
        // comparison fails with a readable value instead of indexing an empty result.
        if (rows.rows.size() != 1) return "rows: " + std::to_string(rows.rows.size());
        std::string text;
        for (auto& value : rows.rows[0]) {
            if (!text.empty()) text += "|";
            // Numbers are normalized so that the scale a column returns does not matter: 500.00
            // and 500 both read "500". NULL is spelled out to keep it apart from an empty text.
            text += value.is_null() ? "NULL" : (value.is_number() ? value.decimal()->normalized().to_string() : value.text());
        }
        return text;
    }
};

TEST_P(ChartOfAccountsTest, TemplateChartHoldsTheAccountsTheSystemNames) {
    for (const char* code : {"101", "102", "113", "123", "129", "202", "211", "321", "322001", "501", "507", "511",
                             "517", "551", "555", "556", "571", "575"})
        EXPECT_EQ(count("select count(*) from km_code1 where CCODE=?", {code}), 1) << code;
    // Every literal account of the voucher templates.
    for (auto& row : c().query("select jf from jzpzgs union select df from jzpzgs").rows) {
        std::string code = trim(row[0].text());
        // Entries that are empty or begin with '#' are not literal account codes, so there is
        // nothing to look up for them.
        if (!code.empty() && code[0] != '#') {
            EXPECT_TRUE(find_account(c(), code)) << code;
        }
    }
    const std::set<std::string> classes(std::begin(kAccountClasses), std::end(kAccountClasses));
    for (const Account& account : read_accounts(c())) {
        SCOPED_TRACE(account.code);
        // ASSERT rather than EXPECT, because the level is dereferenced below; the parent is
        // guarded the same way before its fields are read.
        ASSERT_TRUE(account.level);
        EXPECT_TRUE(classes.count(account.account_class.value_or(""))) << account.account_class.value_or("NULL");
        if (*account.level == 1) {
            EXPECT_EQ(account.code.size(), 3u);
            EXPECT_FALSE(find_parent_account(c(), account.code));
        } else {
            auto parent = find_parent_account(c(), account.code);
            ASSERT_TRUE(parent);
            // An account's parent sits exactly one level up and shares its class, so a chart with
            // a skipped level or a subtree of mixed classes fails here.
            EXPECT_EQ(parent->level, *account.level - 1);
            EXPECT_EQ(parent->account_class, account.account_class);
        }
    }
    EXPECT_EQ(count("select count(*) from km_code1 where x1<>0 or x2<>0 or x3<>0 or x4<>0 or x5<>0 or x6<>0 "
                    "or x7<>0"),
              0);
    // The monthly limits sit on two expense leaves.
    std::vector<std::string> limits;
    for (auto& row : c().query("select CCODE, kmsx from km_code1 where kmsx<>0 order by CCODE").rows)
        limits.push_back(row[0].text() + "=" + row[1].decimal_or_zero().normalized().to_string());
    EXPECT_EQ(limits, (std::vector<std::string>{"551002=500", "551003=2000"}));
    // The voucher types: the three of the generated vouchers and each one a template names.
    for (const char* type : {"收款凭证", "付款凭证", "转帐凭证"})
        EXPECT_EQ(count("select count(*) from pzlb where mc=?", {type}), 1) << type;
    for (auto& row : c().query("select distinct PZLB from jzpzgs").rows)
        EXPECT_EQ(count("select count(*) from pzlb where mc=?", {trim(row[0].text())}), 1) << row[0].text();
    // A code names one account.
    EXPECT_THROW(c().execute("insert into km_code1 (CCODE, ccode_name) values ('101', '另一个现金')"), db::DbError);
}

TEST_P(ChartOfAccountsTest, AddsOnTheSameLevelAndOneLevelDown) {
    use_chart({{"101", "现金"}, {"102", "银行存款"}, {"102001", "工商银行", 2}});

    // No account selected: a level-1 code of three characters.
    expect_refused([&] { add_same_level_account(c(), std::nullopt, typed("0001", "x")); }, kSameLevelCodeMessage);
    // 101 has the right form for a first-level code, so it gets past the form rule and is refused
    // only because the account exists.
    expect_refused([&] { add_same_level_account(c(), std::nullopt, typed("101", "x")); }, kCodeTakenMessage);
    // Code and name are stored trimmed, and the limit is rounded to two decimals: 150.456 becomes
    // 150.46.
    Account added = add_same_level_account(c(), std::nullopt, typed("  103 ", " 其他货币 ", "资产", "150.456"));
    EXPECT_EQ(added.code, "103");
    EXPECT_EQ(added.level, 1);
    EXPECT_EQ(stored("103"), "103|其他货币|1|资产|借方|0|150.46|0|0|0|0|0|0|0");

    // Beside 102001: the same length, below 102.
    expect_refused([&] { add_same_level_account(c(), std::string("102001"), typed("103001", "x")); },
                   kSameLevelCodeMessage);
    // The selected account's own code breaks the same-level rule before the lookup for a taken
    // code, hence a different message from the one 101 got above.
    expect_refused([&] { add_same_level_account(c(), std::string("102001"), typed("102001", "x")); },
                   kSameLevelCodeMessage);
    add_same_level_account(c(), std::string("102001"), typed("102002", "建设银行", "资产", "", BalanceSide::Credit));
    EXPECT_EQ(stored("102002"), "102002|建设银行|2|资产|贷方|0|0|0|0|0|0|0|0|0");
    // On the tab 所有类 no class is written.
    add_same_level_account(c(), std::string("101"), typed("104", "备用", std::nullopt));
    // The class stays NULL; it is not taken over from the selected account 101, whose class is 资产.
    EXPECT_EQ(stored("104"), "104|备用|1|NULL|借方|0|0|0|0|0|0|0|0|0");
    expect_refused([&] { add_same_level_account(c(), std::string("999"), typed("105", "x")); },
                   kAccountMissingMessage);

    // One level down.
    expect_refused([&] { add_sub_account(c(), "102", typed("2010", "x")); }, kSubAccountCodeMessage);
    expect_refused([&] { add_sub_account(c(), "102", typed("0102", "x")); }, kSubAccountCodeMessage);
    expect_refused([&] { add_sub_account(c(), "102", typed("102002", "x")); }, kCodeTakenMessage);
    // The code begins with 102 and would only be on level 2, but its 21 characters exceed the
    // limit of 20, which is reported with the same message as a sixth level.
    expect_refused([&] { add_sub_account(c(), "102", typed("102345678901234567890", "x")); }, kTooManyLevelsMessage);
    add_sub_account(c(), "102", typed(" 102003 ", " 农业银行 ", "资产", "3000"));
    EXPECT_EQ(stored("102003"), "102003|农业银行|2|资产|借方|0|3000|0|0|0|0|0|0|0");
    add_sub_account(c(), "102003", typed("102003001", "基本户", "资产", "abc"));
    // A limit that does not read as a number, here "abc", is stored as 0 and does not refuse the
    // account.
    EXPECT_EQ(stored("102003001"), "102003001|基本户|3|资产|借方|0|0|0|0|0|0|0|0|0");

    // Down to the fifth level, and no further.
    add_sub_account(c(), "102003001", typed("102003001001", "四级"));
    add_sub_account(c(), "102003001001", typed("102003001001001", "五级"));
    EXPECT_EQ(find_account(c(), "102003001001001")->level, 5);
    // This code has 18 characters, within the limit of 20, so it is the parent's level 5 that
    // refuses it.
    expect_refused([&] { add_sub_account(c(), "102003001001001", typed("102003001001001001", "x")); },
                   kTooManyLevelsMessage);
    // Beside a level-5 account, on level 5.
    add_same_level_account(c(), std::string("102003001001001"), typed("102003001001002", "五级二"));
    // An account added beside another takes that one's level, so level 5 can still grow sideways
    // although nothing may go below it.
    EXPECT_EQ(find_account(c(), "102003001001002")->level, 5);
}

TEST_P(ChartOfAccountsTest, ModifyChangesTheSelectedAccountOnly) {
    use_chart({{"101", "现金"}, {"102", "银行存款"}, {"102001", "工商银行", 2}, {"109", "其他货币资金"}});
    auto change = [](std::string code, std::string name, std::string limit = "", bool department = false) {
        AccountChange ch;
        ch.code = std::move(code);
        ch.name = std::move(name);
        ch.limit = std::move(limit);
        ch.department = department;
        return ch;
    };

    // The name of 101; the limit typed as a number; the department flag.
    modify_account(c(), "101", change("101", " 库存现金 ", "500", true));
    EXPECT_EQ(stored("101"), "101|库存现金|1|资产|借方|1|500|0|0|0|0|0|0|0");
    // An empty limit keeps it.
    modify_account(c(), "101", change("101", "库存现金", ""));
    // The limit of 500 survives the empty text, but the department flag falls back to 0: the
    // change carries false by default, and the flag is written each time.
    EXPECT_EQ(stored("101"), "101|库存现金|1|资产|借方|0|500|0|0|0|0|0|0|0");
    // The name of another account changes nothing but the selected one.
    modify_account(c(), "109", change("109", "库存现金"));
    EXPECT_EQ(find_account(c(), "101")->name, "库存现金");
    // Names need not be unique; 101 and 109 may share one, since accounts are identified by code.
    EXPECT_EQ(find_account(c(), "109")->name, "库存现金");
    modify_account(c(), "109", change("109", "其他货币资金"));

    // Code and name may not change in one call, so the recodes below repeat the current name to
    // reach the rule they are meant to test.
    expect_refused([&] { modify_account(c(), "109", change("108", "其他")); }, kBothChangedMessage);
    expect_refused([&] { modify_account(c(), "109", change("1009", "其他货币资金")); }, kRetypeCodeMessage);
    expect_refused([&] { modify_account(c(), "109", change("102", "其他货币资金")); }, kCodeTakenMessage);
    // 103 is free and of the right length, but 102001 begins with 102 and would no longer have its
    // parent if 102 were recoded.
    expect_refused([&] { modify_account(c(), "102", change("103", "银行存款")); }, kRecodeWithSubAccountsMessage);
    expect_refused([&] { modify_account(c(), "102001", change("103001", "工商银行")); }, kRetypeCodeMessage);
    // 101 is named by the voucher templates.
    expect_refused([&] { modify_account(c(), "101", change("100", "库存现金")); }, kRecodeUsedByTemplatesMessage);
    expect_refused([&] { modify_account(c(), "999", change("998", "x")); }, kAccountMissingMessage);

    // A code changed, found by the selected account and not by the typed name.
    modify_account(c(), "109", change(" 108 ", "其他货币资金"));
    EXPECT_EQ(stored("108"), "108|其他货币资金|1|资产|借方|0|0|0|0|0|0|0|0|0");
    modify_account(c(), "102001", change("102009", "工商银行"));
    // The codes sort as text, which puts 102009 before 108.
    EXPECT_EQ(codes(), (std::vector<std::string>{"101", "102", "102009", "108"}));

    // One voucher line is enough to put 108 in use, even with the flag 未审核.
    c().execute("insert into jzpz2 (j0, km_code, flag) values ('PZ1', '108', '未审核')");
    expect_refused([&] { modify_account(c(), "108", change("107", "其他货币资金")); }, kRecodeUsedByVouchersMessage);
    // The name of an account in use may change.
    modify_account(c(), "108", change("108", "其他货币"));
    EXPECT_EQ(find_account(c(), "108")->name, "其他货币");
}

TEST_P(ChartOfAccountsTest, DeleteTakesTheSubtreeByExactPrefix) {
    // The codes are chosen to catch loose matching. 50109 contains 109 but does not begin with it.
    // As LIKE patterns, '1_1%' would also take 101, 111 and 121, and '1%%' every code that begins
    // with 1.
    use_chart({{"101", "现金"},
               {"109", "其他货币资金"},
               {"109001", "外埠存款", 2},
               {"109002", "银行汇票", 2},
               {"50109", "另一个", 1, "损益"},
               {"1_1", "下划线"},
               {"1_12", "下划线子", 2},
               {"111", "短期投资"},
               {"1%", "百分号"},
               {"1%1", "百分号子", 2},
               {"121", "其他"}});

    // An empty prefix would match the whole chart, so a blank code deletes nothing and returns 0;
    // all 11 rows remain.
    EXPECT_EQ(delete_account(c(), ""), 0);
    EXPECT_EQ(delete_account(c(), "  "), 0);
    EXPECT_EQ(codes().size(), 11u);

    // An account in use keeps its ledger.
    c().execute("insert into jzpz2 (j0, km_code, flag) values ('PZ1', '109002', '已结转')");
    // The voucher line is on 109002, yet deleting 109 is refused: the whole subtree is checked,
    // not just the selected account.
    expect_refused([&] { delete_account(c(), "109"); }, kDeleteUsedByVouchersMessage);
    c().execute("delete from jzpz2");
    // The voucher line is removed first so that the balance alone causes the next refusal. One
    // cent on a sub-account is enough.
    c().execute("update km_code1 set x4=0.01 where CCODE='109001'");
    expect_refused([&] { delete_account(c(), "109"); }, kDeleteHoldsBalanceMessage);
    c().execute("update km_code1 set x4=0, x7=25 where CCODE='109001'");  // the statements' work column is no balance
    expect_refused([&] { delete_account(c(), "101"); }, kDeleteUsedByTemplatesMessage);

    // Three rows go: 109, 109001 and 109002. The 25 left in x7 of 109001 does not hold the
    // deletion back.
    EXPECT_EQ(delete_account(c(), "109"), 3);
    EXPECT_EQ(delete_account(c(), "1_1"), 2);
    EXPECT_EQ(delete_account(c(), "1%"), 2);
    EXPECT_EQ(codes(), (std::vector<std::string>{"101", "111", "121", "50109"}));
}

TEST_P(ChartOfAccountsTest, CodesAreDigitsAndNamesFitTheirColumnAtAddAndChange) {
    use_chart({{"101", "现金"}, {"102", "银行存款"}, {"102001", "工商银行", 2}});
    AccountChange rename;
    rename.code = "101";

    for (const char* code : {"1230ab", "12 3", "1A3", "１０３"}) {
        SCOPED_TRACE(code);
        expect_refused([&] { add_same_level_account(c(), std::string("101"), typed(code, "x")); },
                       kDigitsOnlyCodeMessage);
        expect_refused([&] { add_same_level_account(c(), std::nullopt, typed(code, "x")); }, kDigitsOnlyCodeMessage);
        // The parent's code is put in front so that the text begins with 102 as a sub-account
        // must, leaving the characters as the reason for refusal.
        expect_refused([&] { add_sub_account(c(), "102", typed(std::string("102") + code, "x")); },
                       kDigitsOnlyCodeMessage);
        AccountChange recode;
        recode.code = code;
        recode.name = "工商银行";
        // 1A3 is also shorter than 102001, which alone would give the retype message; the digits
        // message shows that the characters are judged before the length.
        expect_refused([&] { modify_account(c(), "102001", recode); }, kDigitsOnlyCodeMessage);
    }
    expect_refused([&] { add_same_level_account(c(), std::string("101"), typed("  ", "x")); }, kEmptyCodeMessage);
    expect_refused([&] { add_sub_account(c(), "102", typed("", "x")); }, kEmptyCodeMessage);
    rename.code = "";
    rename.name = "现金";
    expect_refused([&] { modify_account(c(), "101", rename); }, kEmptyCodeMessage);

    // The name column keeps 60 characters: 61 are refused, naming the field.
    const std::string longest = [] {
        std::string text;
        for (int i = 0; i < 60; ++i) text += "科";
        return text;
    }();
    const std::string too_long = longest + "目";
    // The message ends with the refused name as trimmed, which is why the name typed with blanks
    // around it below expects the same text.
    const std::string refusal = "保存失败,请确认数据的正确性和数据的长度:科目名称:" + too_long;
    auto name_refused = [&](auto action) {
        try {
            action();
            ADD_FAILURE() << "a name of 61 characters accepted";
        } catch (const AccountError& e) {
            EXPECT_EQ(std::string(e.what()), refusal);
            EXPECT_EQ(e.field(), AccountField::Name);
        }
    };
    name_refused([&] { add_same_level_account(c(), std::string("101"), typed("103", too_long)); });
    name_refused([&] { add_sub_account(c(), "102", typed("102002", " " + too_long + " ")); });
    rename.code = "101";
    rename.name = too_long;
    name_refused([&] { modify_account(c(), "101", rename); });
    EXPECT_EQ(codes(), (std::vector<std::string>{"101", "102", "102001"}));
    EXPECT_EQ(find_account(c(), "101")->name, "现金");

    // Exactly 60 characters are accepted, both when adding and when renaming. The multi-byte
    // character shows that the limit counts characters, not bytes.
    add_same_level_account(c(), std::string("101"), typed("103", longest));
    EXPECT_EQ(find_account(c(), "103")->name, longest);
    rename.name = longest;
    modify_account(c(), "101", rename);
    EXPECT_EQ(find_account(c(), "101")->name, longest);
}

INSTANTIATE_TEST_SUITE_P(Engines, ChartOfAccountsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
