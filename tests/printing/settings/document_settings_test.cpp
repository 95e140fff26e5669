// The settings rows without their window: what a save writes or refuses,
// and the salesman fill, all or nothing.
#include <gtest/gtest.h>

#include "platform/db/errors.h"
#include "printing/settings/document_settings.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

using namespace printing;

class DocumentSettingsTest : public AccountSetTest {
protected:
    std::string line_salesmen() {
        std::string text;
        for (auto& row : c().query("select xsyuan from CCD2 order by ID").rows) text += row[0].text() + ";";
        return text;
    }
};

TEST_P(DocumentSettingsTest, ARefusedSaveWritesNothing) {
    DocumentSettings settings = *load_document_settings(c(), "出仓单");
    settings.print_mode = "直接打印";
    settings.lines_per_page = "2.5";
    EXPECT_THROW(save_document_settings(c(), "出仓单", settings), SettingsRefused);
    settings.lines_per_page = "12";
    EXPECT_THROW(save_document_settings(c(), "没有的单据", settings), SettingsRefused);
    EXPECT_EQ(load_document_settings(c(), "出仓单")->print_mode, "打印预览");

    save_document_settings(c(), "出仓单", settings);
    EXPECT_EQ(*load_document_settings(c(), "出仓单"), settings);
}

TEST_P(DocumentSettingsTest, TheSalesmanFillIsOneTransaction) {
    c().execute("insert into CCD1 (dh, xsyuan) values ('A', '李四'), ('B', '王五')");
    c().execute("insert into CCD2 (dh, xsyuan) values ('A', '旧'), ('B', '甲'), ('B', '乙')");
    // The second document's two lines cannot both take its salesman: the first document's fill goes back too.
    c().execute("create unique index ccd2_one_salesman on CCD2 (dh, xsyuan)");
    EXPECT_THROW(fill_line_salesmen(c(), "出仓单"), db::DbError);
    EXPECT_EQ(line_salesmen(), "旧;甲;乙;");

    c().execute("drop index ccd2_one_salesman");
    EXPECT_TRUE(fill_line_salesmen(c(), "出仓单"));
    EXPECT_EQ(line_salesmen(), "李四;王五;王五;");
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentSettingsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
