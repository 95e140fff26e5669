// The documents a business close would take away unfinished: which kinds
// count and how (not posted, voucher not made, register rows no summary
// voucher holds), only in the groups the close clears; and both closes
// refusing, under their lockout, an unfinished document the operator was
// not asked about, while one finished meanwhile lets them go on.
#include "periodclose/unfinished_documents.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "periodclose/business_close.h"
#include "periodclose/period_close_test_support.h"
#include "periodclose/whole_database_close.h"
#include "support/account_set_test.h"

namespace morvantis::periodclose {
// A failed comparison names what differs.
inline void PrintTo(const UnfinishedDocuments& u, std::ostream* os) {
    *os << u.name << "/" << u.table << (u.unposted ? " unposted" : "") << (u.without_voucher ? " no-voucher" : "")
        << (u.voucher_not_closed ? " voucher-not-closed" : "") << " " << ::testing::PrintToString(u.numbers);
}
}  // namespace morvantis::periodclose

namespace morvantis::testing {
namespace {

using periodclose::UnfinishedDocuments;

class UnfinishedDocumentsTest : public AccountSetTest {};

TEST_P(UnfinishedDocumentsTest, CountsWhatIsNotPostedOrHasNoVoucherInTheClearedGroupsOnly) {
    EXPECT_EQ(periodclose::unfinished_documents(c()), std::vector<UnfinishedDocuments>{});

    auto rows = [&](const std::string& table, const std::string& columns, const std::string& values) {
        c().execute("insert into " + table + " (" + columns + ") values " + values);
    };
    // Posted once the state says so, blanks around it aside.
    rows("JCD1", "dh, rzzt", "('J3', '未入帐'), ('J1', null), ('J2', ' 已入帐 '), ('J4', '已入帐')");
    rows("CCD1", "dh, rzzt", "('C1', '已入帐')");
    rows("dbd1", "dh, rzzt", "('D1', '未入帐')");
    // Orders are never posted: never unfinished.
    rows("cgd1", "dh", "('P1')");
    rows("xsdj1", "dh", "('X1')");
    // The expense kinds: their voucher mark.
    rows("BXD1", "dh, PZZT", "('B1', '未转入'), ('B2', '已转入'), ('B3', null)");
    rows("WLFYkh1", "dh, PZZT", "('Y1', ' 已转入')");
    // A register: the rows no stored summary voucher holds (none recorded,
    // or one deleted since, and none sealed); a voucher not closed that
    // holds rows is named itself.
    rows("fkd", "dh, pzh, pzjz", "('F1', null, null), ('F2', 'F001', null), ('F3', null, 1), ('F4', ' ', 0)");
    rows("jzpz1", "j1, flag", "('F001', '未审核')");
    rows("skd", "dh, pzh", "('S1', 'S001')");
    // A group the close does not clear keeps its documents: not counted.
    c().execute("update backuptable set function_lb = '基础资料' where gridoption_id = 'psd1'");
    rows("PSD1", "dh, rzzt", "('P9', '未入帐')");

    const std::vector<UnfinishedDocuments> expected{
        {"进仓单", "JCD1", true, false, {"J1", "J3"}},
        {"调拨单", "dbd1", true, false, {"D1"}},
        {"报销单", "BXD1", false, true, {"B1", "B3"}},
        {"付款单", "fkd", false, true, {"F1", "F4"}},
        {"付款单", "fkd", false, false, {"F001"}, true},
        {"收款单", "skd", false, true, {"S1"}},
    };
    EXPECT_EQ(periodclose::unfinished_documents(c()), expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, UnfinishedDocumentsTest, EngineValues(), EngineName);

// The closes, asked first: the books hold an unposted stock-in (J0004), an
// unposted stock-out (C0002), payments and receipts no voucher summed and
// a current-account expense without its voucher.
class UnfinishedCloseTest : public PeriodCloseBooksTest {
protected:
    void SetUp() override {
        PeriodCloseBooksTest::SetUp();
        temporary_name = test_server->unique_name("temp");
        lock_name = test_server->unique_name("lock");
        books();
    }
    std::string file(const std::string& name) { return folder.path() + "/" + name; }
    periodclose::ArchiveEntry entry(const std::string& path) {
        return {CivilDate{2024, 3, 5}, "系统管理员", path, ""};
    }
    // Runs the business close (or the whole-database close) with what the
    // operator agreed to; its refusal, or "closed".
    std::string close(bool whole, const std::string& path, const std::vector<UnfinishedDocuments>& agreed) {
        if (whole)
            return periodclose::close_whole_database_period(test_server->server(), c(), entry(path), lock_name, {},
                                                            agreed)
                .refusal.value_or("closed");
        periodclose::BusinessCloseRequest request{account_set, entry(path), temporary_name, lock_name};
        request.unfinished_agreed = agreed;
        return periodclose::close_business_period(test_server->server(), c(), request).refusal.value_or("closed");
    }

    TempFolder folder;
    std::string temporary_name;
    std::string lock_name;
};

TEST_P(UnfinishedCloseTest, TheCloseRefusesAnUnfinishedDocumentNobodyWasAskedAbout) {
    const std::vector<UnfinishedDocuments> agreed = periodclose::unfinished_documents(c());
    ASSERT_EQ(agreed.size(), 5u) << ::testing::PrintToString(agreed);
    // A group's tables by name, letter case aside.
    EXPECT_EQ(agreed[0], (UnfinishedDocuments{"出仓单", "CCD1", true, false, {"C0002"}}));
    EXPECT_EQ(agreed[1], (UnfinishedDocuments{"进仓单", "JCD1", true, false, {"J0004"}}));
    EXPECT_EQ(agreed[2], (UnfinishedDocuments{"收付款单", "fkd", false, true, {"F0001", "F0002", "F0003"}}));
    EXPECT_EQ(agreed[3], (UnfinishedDocuments{"收付款单", "skd", false, true, {"S0001", "S0002", "S0003"}}));
    EXPECT_EQ(agreed[4], (UnfinishedDocuments{"应付往来费用", "WLFY1", false, true, {"W0001"}}));

    // Saved unposted after the question: both closes refuse, nothing changed
    // and no file written.
    c().execute("insert into JCD1 (dh, rzzt) values ('J0009', '未入帐')");
    const auto before = snapshot();
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole database" : "business");
        EXPECT_EQ(close(whole, file("refused.bak"), agreed), periodclose::kUnfinishedAppearedMessage);
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(std::filesystem::exists(file("refused.bak")));
        EXPECT_FALSE(std::filesystem::exists(file("refused.bak.zip")));
    }

    // Posted meanwhile, and the new one gone: every unfinished one was asked
    // about, the close goes on.
    c().execute("delete from JCD1 where dh = 'J0009'");
    c().execute("update JCD1 set rzzt = '已入帐' where dh = 'J0004'");
    EXPECT_EQ(close(false, file("march.bak"), agreed), "closed");
    EXPECT_EQ(count("JCD1"), 0);
    EXPECT_EQ(count("history"), 1);
    // Nothing unfinished now, nothing agreed: the whole-database close goes on too.
    EXPECT_EQ(close(true, file("april"), {}), "closed");
    EXPECT_EQ(count("history"), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, UnfinishedCloseTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
