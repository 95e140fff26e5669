// What a clerk's stock-out costs in round trips to the server, step by step
// in the real window (offscreen, keys to the focused widget): a cell
// written, 存盘, the whole 入帐 click, ← and →, and a 5-line document from
// 新增 to 入帐. The counts are the connection's own and do not depend on
// timing; each step's figures are checked too, so that a step cheaper for
// doing less fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "documents/trade_test_support.h"
#include "kinds/document_kinds.h"
#include "orvexa/program_windows.h"
#include "platform/db/postgresql/postgresql_connection.h"
#include "support/windows/document_walk.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

constexpr int kLines = 5;

class DocumentRoundTripsTest : public TradeAccountSet<WindowTest> {
protected:
    void SetUp() override {
        TradeAccountSet<WindowTest>::SetUp();
        if (GetParam() != "postgresql") GTEST_SKIP() << "round trips are the server engine's";
        c().execute("insert into ygda (yggh, ygxm) values ('001', '张三')");
        for (int i = 0; i < kLines; ++i) {
            const std::string model = "A10" + std::to_string(i);
            c().execute("insert into spda (xh, pp, gg, jb, sh, dw, sj, sj1) values (?, '东鹏', '600x600', 'A', "
                        "'米白', '片', 12, 10)",
                        {model});
            c().execute("insert into spdamx (ck, xh, pp, xysl, xydj, xyje, sl1, je1, sl2, je2) values "
                        "('一号库', ?, '东鹏', 1000, 8, 8000, 0, 0, 0, 0)",
                        {model});
        }
        orvexa::register_program_windows(*catalog);
        server = &dynamic_cast<db::PgConnection&>(c());
        walk = std::make_unique<DocumentWalk>(*catalog, messages.service);
        const std::int64_t before = server->round_trips();
        ASSERT_TRUE(walk->open(*kinds::find_document_kind("出仓单")));
        first_opening = server->round_trips() - before;
    }
    void TearDown() override {
        if (walk) walk->close();
        walk.reset();
        TradeAccountSet<WindowTest>::TearDown();
    }

    // The round trips of `step`; a message that tells a failure fails the test.
    std::int64_t trips(const std::function<void()>& step) {
        messages->clear();
        const std::int64_t before = server->round_trips();
        step();
        const std::int64_t taken = server->round_trips() - before;
        for (const std::string& text : messages->texts())
            EXPECT_TRUE(text.find("失败") == std::string::npos && text.find("不能") == std::string::npos &&
                        text.find("错误") == std::string::npos)
                << text;
        return taken;
    }
    void type_header() {
        walk->type_header_field("客户编码", "K01", DocumentWalk::Ending::Enter);
        walk->type_header_field("仓库", "一号库", DocumentWalk::Ending::None);
        walk->type_header_field("部门", "零售部", DocumentWalk::Ending::None);
        walk->type_header_field("业务员", "张三", DocumentWalk::Ending::None);
    }
    void type_line(int line) {
        walk->type_line(line, "a10" + std::to_string(line), {"13", "12.5", "162.5", "0", "ok"}, line + 1 == kLines);
    }
    std::string text(const std::string& sql, const db::Params& params = {}) { return c().scalar(sql, params).text(); }

    db::PgConnection* server = nullptr;
    // The round trips of the window's opening, the session's first.
    std::int64_t first_opening = 0;
    std::unique_ptr<DocumentWalk> walk;
};

// The first document of a session also reads what the session keeps from
// then on (the tables' definitions, the columns' origins); the second
// costs what every document after it costs.
TEST_P(DocumentRoundTripsTest, AFiveLineStockOutFromNewToPostedTakesAFewDozenRoundTrips) {
    EXPECT_EQ(first_opening, 5) << "the window's first opening";
    for (const std::int64_t expected : {70, 58}) {
        std::int64_t path = 0;
        std::string number;
        path += trips([&] { number = walk->new_document(); });
        path += trips([&] { type_header(); });
        for (int line = 0; line < kLines; ++line) path += trips([&] { type_line(line); });
        path += trips([&] { walk->save(); });
        path += trips([&] { walk->post(); });
        EXPECT_EQ(path, expected);
        EXPECT_EQ(text("select rzzt from CCD1 where dh = ?", {number}), "已入帐");
        EXPECT_EQ(text("select count(*) from CCD2 where dh = ? and sl = 13 and dj = 12.5 and je = 162.5", {number}),
                  std::to_string(kLines));
    }
    EXPECT_EQ(text("select xysl from spdamx where ck = '一号库' and xh = 'A103'"), "974.00");
    EXPECT_EQ(text("select count(*) from jzpz1"), "2");
    walk->close();
    EXPECT_EQ(trips([&] { walk->open(*kinds::find_document_kind("出仓单")); }), 3) << "opened again";
}

TEST_P(DocumentRoundTripsTest, ACellSavingAndPostingAndTheArrowsEachTakeAHandful) {
    // A first document: what the session reads once is read.
    const std::string first = walk->new_document();
    type_header();
    type_line(0);
    walk->save();
    walk->post();

    const std::string second = walk->new_document();
    type_header();
    type_line(0);
    // One line cell by cell: the code (its fill), then each cell left by Enter.
    walk->type_code(1, "a101");
    EXPECT_EQ(trips([&] { walk->type_cell("13", DocumentWalk::CellEnding::Enter); }), 1) << "数量";
    EXPECT_EQ(trips([&] { walk->type_cell("12.5", DocumentWalk::CellEnding::Enter); }), 1) << "单价";
    EXPECT_EQ(trips([&] { walk->type_cell("162.5", DocumentWalk::CellEnding::Enter); }), 1) << "金额";
    EXPECT_EQ(trips([&] { walk->type_cell("0", DocumentWalk::CellEnding::Enter); }), 1) << "计价方式";
    EXPECT_EQ(trips([&] { walk->type_cell("ok", DocumentWalk::CellEnding::Tab); }), 1) << "备注";
    EXPECT_EQ(text("select je from CCD2 where dh = ? and xh = 'A101'", {second}), "162.50");

    EXPECT_EQ(trips([&] { walk->save(); }), 3) << "存盘";
    EXPECT_EQ(text("select zje from CCD1 where dh = ?", {second}), "325.00");
    // Right after 存盘 nothing is stored again: the checks, the posting and
    // the document shown again.
    EXPECT_EQ(trips([&] { walk->post(); }), 5) << "入帐, its save and the posting";
    EXPECT_EQ(text("select rzzt from CCD1 where dh = ?", {second}), "已入帐");
    EXPECT_EQ(text("select count(*) from jzpz2 where j0 = ?", {"C" + second}), "4");

    EXPECT_EQ(trips([&] { walk->previous(); }), 2) << "←";
    EXPECT_EQ(walk->window().text_of_caption("单号"), first);
    EXPECT_EQ(trips([&] { walk->next(); }), 2) << "→";
    EXPECT_EQ(walk->window().text_of_caption("单号"), second);
}

// The other windows of the framework: a 2-line 进仓单 and 调拨单, twice
// each; the second of each kind saves and posts in a handful.
TEST_P(DocumentRoundTripsTest, TheOtherDocumentWindowsSaveAndPostInAHandful) {
    c().execute("insert into ckda (ckbm, CKMC) values ('02', '二号库')");
    struct Case {
        const char* kind;
        std::vector<std::pair<const char*, const char*>> header;
        std::int64_t save, post;
    };
    const Case cases[] = {{"进仓单", {{"供应商编码", "G01"}, {"仓库", "一号库"}}, 4, 5},
                          {"调拨单", {{"调出库", "一号库"}, {"调入库", "二号库"}}, 4, 3}};
    walk->close();
    for (const Case& each : cases) {
        const kinds::DocumentKind& kind = *kinds::find_document_kind(each.kind);
        ASSERT_TRUE(walk->open(kind));
        for (int document = 0; document < 2; ++document) {
            const std::string number = walk->new_document();
            for (auto& [caption, typed] : each.header)
                walk->type_header_field(caption, typed, DocumentWalk::Ending::None);
            for (int line = 0; line < 2; ++line) {
                if (line > 0) walk->new_line();
                walk->type_code(line, "a10" + std::to_string(line));
                walk->type_cell("2", DocumentWalk::CellEnding::Enter);
                walk->type_cell("3", DocumentWalk::CellEnding::Tab);
            }
            const std::int64_t saved = trips([&] { walk->save(); });
            const std::int64_t posted = trips([&] { walk->post(); });
            if (document == 1) {
                EXPECT_EQ(saved, each.save) << each.kind << " 存盘";
                EXPECT_EQ(posted, each.post) << each.kind << " 入帐";
            }
            EXPECT_EQ(text("select rzzt from " + kind.header_table + " where dh = ?", {number}), "已入帐");
            EXPECT_EQ(text("select count(*) from " + kind.lines_table + " where dh = ? and sl = 2", {number}), "2");
        }
        walk->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentRoundTripsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
