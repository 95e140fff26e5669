// The document framework without a window: numbering from the daily
// counters (also two clients at once), new documents and lines with their
// refusals, the save of header and lines, the rebuilt counters, and a new
// document left unsaved removed again.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "forms/records/document_header.h"
#include "forms/records/document_lines.h"
#include "forms/records/document_numbering.h"
#include "forms/records/unsaved_document.h"
#include "kinds/document_kinds.h"
#include "kinds/posting_state.h"
#include "ledger/vouchers/voucher_store.h"
#include "rules/rules_test_support.h"

namespace morvantis::testing {
namespace {

using namespace forms;
using namespace kinds;
using namespace metadata;

// The lookup result is dereferenced unchecked, so the name must be one of the known kinds.
const DocumentKind& kind(const char* name) { return *find_document_kind(name); }

// Shared base of the tests below. Both helpers read one value through c(), the test's main
// connection; tests that need a second client open their own.
class DocumentFrameworkTest : public RulesTest {
protected:
    // A value that is no integer, such as null, becomes -1. No test expects that, so it cannot
    // pass for a count of 0.
    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).integer().value_or(-1);
    }
    std::string text(const std::string& sql, const db::Params& params = {}) { return c().scalar(sql, params).text(); }
};

TEST_P(DocumentFrameworkTest, NumbersRunPerKindAndDayWithFourDigitsFromTheThousandth) {
    const CivilDate day{2024, 3, 5};
    // A number is the day as eight digits followed by a counter of at least three. Each pair of
    // kind and day counts for itself, so another day or another kind starts at 001 again.
    EXPECT_EQ(draw_document_number(c(), kind("出仓单"), day), "20240305001");
    EXPECT_EQ(draw_document_number(c(), kind("出仓单"), day), "20240305002");
    EXPECT_EQ(draw_document_number(c(), kind("出仓单"), {2024, 3, 6}), "20240306001");
    EXPECT_EQ(draw_document_number(c(), kind("进仓单"), day), "20240305001");
    // The counter row holds the last number drawn, not the next one. Two draws on March 5 leave xh
    // at 2, while the row of March 6 stands at 1.
    EXPECT_EQ(text("select rq from maxdh where lb = ? and xh = 2", {"出仓单"}), "2024-03-05");

    // Moves the counter to the edge instead of drawing 999 times. The next draw is 1000, and the
    // number grows by a digit rather than wrapping.
    c().execute("update maxdh set xh = 999 where lb = ? and rq = ?", {"出仓单", "2024-03-05"});
    EXPECT_EQ(draw_document_number(c(), kind("出仓单"), day), "202403051000");
    EXPECT_EQ(draw_document_number(c(), kind("出仓单"), day), "202403051001");

    // A number some header already carries is passed over; no table takes a second.
    c().execute("insert into CCD1 (dh) values ('20240306002')");
    // The counter of March 6 stands at 1, so 002 would be next; a header has it, and the draw goes
    // on to 003.
    EXPECT_EQ(draw_document_number(c(), kind("出仓单"), {2024, 3, 6}), "20240306003");
    EXPECT_THROW(c().execute("insert into CCD1 (dh) values ('20240306002')"), db::DbError);
}

TEST_P(DocumentFrameworkTest, TwoClientsDrawingAtOnceNeverGetOneNumber) {
    // A fresh day: both clients may also race to make its counter row.
    const CivilDate day{2025, 1, 2};
    // Each thread draws on its own connection and fills its own vector, so the threads meet only
    // in the database.
    auto second = test_server->connect(database);
    constexpr int kDraws = 60;
    std::vector<std::string> first_numbers, second_numbers;
    std::thread a([&] {
        for (int i = 0; i < kDraws; ++i) first_numbers.push_back(draw_document_number(c(), kind("出仓单"), day));
    });
    std::thread b([&] {
        for (int i = 0; i < kDraws; ++i)
            second_numbers.push_back(draw_document_number(*second, kind("出仓单"), day));
    });
    // Both threads must have ended before their vectors are read.
    a.join();
    b.join();
    std::set<std::string> all(first_numbers.begin(), first_numbers.end());
    all.insert(second_numbers.begin(), second_numbers.end());
    // The set swallows duplicates, so 120 entries mean that no number was given twice.
    EXPECT_EQ(all.size(), 2u * kDraws);
    // With 120 different numbers and 120 as the highest, none was skipped either. The set sorts as
    // text, which matches the order of the counters only while they all have three digits; more
    // than 999 draws in total would break this check.
    EXPECT_EQ(*all.rbegin(), format_document_number(day, 2 * kDraws));
    // The race for the new day must leave one counter row, not one per client.
    EXPECT_EQ(count("select count(*) from maxdh where lb = ?", {"出仓单"}), 1);
}

TEST_P(DocumentFrameworkTest, ANewDocumentIsItsHeaderAndOneBlankLine) {
    std::string number = create_document(c(), kind("出仓单"), {2024, 3, 5});
    EXPECT_EQ(number, "20240305001");
    // Date and warehouse of a new header stay null until a save fills them; the day passed in goes
    // into the number.
    EXPECT_EQ(count("select count(*) from CCD1 where dh = ? and rq is null and ck is null", {number}), 1);
    auto lines = c().query("select xh, pp, sl, dj, jjfs, cbdj, dh from CCD2");
    ASSERT_EQ(lines.rows.size(), 1u);
    auto& line = lines.rows.front();
    // One blank (the server engine keeps no trailing blanks: an empty text).
    EXPECT_EQ(trim(line[0].text()), "");
    // The key is stored as a blank and not as null, and quantity and jjfs below must be non-null
    // too. The checks on trimmed text and decimal_or_zero do not show that by themselves.
    EXPECT_FALSE(line[0].is_null());
    EXPECT_EQ(trim(line[1].text()), "");
    EXPECT_EQ(line[2].decimal_or_zero(), Decimal(0));
    EXPECT_FALSE(line[2].is_null());
    EXPECT_FALSE(line[4].is_null());
    EXPECT_EQ(line[6].text(), number);
}

TEST_P(DocumentFrameworkTest, NewLinesAreRefusedWithoutANumberOnAPostedDocumentAndBesideABlankLine) {
    const DocumentKind& stock_in = kind("进仓单");
    const CivilDate day{2024, 3, 5};
    // A number of blanks counts as no number, and the refusal comes although no document exists
    // yet.
    auto refusal = add_document_line(c(), stock_in, "  ", day, " ");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, kNoDocumentNumberMessage);
    EXPECT_TRUE(refusal->plain);

    std::string number = create_document(c(), stock_in, day);
    // The line made with the document is still blank, so a second one is refused even though it
    // would carry a key. The refusal names the blank line by its index, counted from 0.
    refusal = add_document_line(c(), stock_in, number, day, "A100");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, kBlankLineExistsMessage);
    EXPECT_EQ(refusal->blank_line, 0);

    // Giving the blank line a key clears the way. The added line has the same key, which is
    // allowed: two lines of one document may both be A100.
    c().execute("update JCD2 set xh = 'A100' where dh = ?", {number});
    EXPECT_FALSE(add_document_line(c(), stock_in, number, day, "A100"));
    EXPECT_EQ(count("select count(*) from JCD2 where dh = ? and xh = 'A100'", {number}), 2);
    // Posting is imitated by writing the state into the header, which is where the refusal of new
    // lines looks for it.
    c().execute("update JCD1 set rzzt = ? where dh = ?", {kinds::kPosted, number});
    c().execute("update JCD2 set xh = 'B200' where xh = 'A100'");
    refusal = add_document_line(c(), stock_in, number, day, " ");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, kPostedNoNewLineMessage);
    // The refused call stored nothing: the two lines from before remain.
    EXPECT_EQ(count("select count(*) from JCD2 where dh = ?", {number}), 2);
}

TEST_P(DocumentFrameworkTest, TheKindsSettingsDecideWhetherANewLineCopiesTheKey) {
    EXPECT_FALSE(copies_key_on_new_line(c(), kind("出仓单")));
    // The switch is entercopy in the kind's row of setting. It is off at first, and a kind without
    // a row counts as off as well.
    c().execute("update setting set entercopy = 1 where djmc = ?", {"出仓单"});
    EXPECT_TRUE(copies_key_on_new_line(c(), kind("出仓单")));
    c().execute("delete from setting where djmc = ?", {"进仓单"});
    EXPECT_FALSE(copies_key_on_new_line(c(), kind("进仓单")));
}

// A stock-in header as its window shows it: every row of JCD1 in a slot.
class DocumentSaveTest : public DocumentFrameworkTest {
protected:
    // Makes one empty field per row of the header layout, hidden rows included, so tests can find
    // a field by its caption and then change its text or flags.
    FakeWindow header_window() {
        std::vector<FakeField> fields;
        const Layout header = Layout::load(c(), "JCD1");
        for (auto& row : header.rows()) fields.push_back({row.gridcaption, ""});
        return window(std::move(fields));
    }
    // Returns an index counted from 0, or -1 for an unknown caption. The callers use the result as
    // an index unchecked, so a caption must belong to a row of JCD1.
    int slot(FakeWindow& w, const std::string& caption) {
        for (int i = 0; i < w.field_count(); ++i)
            if (w.fields[i].caption == caption) return i;
        return -1;
    }
    void set(FakeWindow& w, const std::string& caption, const std::string& text) { w.fields[slot(w, caption)].text = text; }
    // Saves the window's header as the save actions do: read as values,
    // stored, then shown in the window again.
    void save(FakeWindow& w, const DocumentKind& kind, const std::string& number) {
        // The window is read before anything is shown in it, because showing overwrites its texts.
        // If the save throws, the window is left as the user filled it.
        HeaderValues header = read_header_values(w);
        show_outcome(save_document(rules_context(), kind, header, number), w);
        show_header_values(w, header);
    }
};

TEST_P(DocumentSaveTest, TheHeaderIsWrittenAndItsSharedFieldsReachEveryLine) {
    const DocumentKind& stock_in = kind("进仓单");
    std::string number = create_document(c(), stock_in, context.work_date);
    // Keys the line made with the document and adds another, so the copying of shared fields is
    // seen on more than one line.
    c().execute("update JCD2 set xh = 'A1' where dh = ?", {number});
    insert_blank_line(c(), stock_in, number, context.work_date, "A2");

    FakeWindow w = header_window();
    set(w, "单号", number);
    set(w, "日期", "2024-3-5");
    set(w, "仓库", "一号库 ");
    set(w, "单据类型", "入库单");
    set(w, "付款金额", "");
    set(w, "总金额", "12.5");
    w.fields[slot(w, "制单人")].enabled = false;   // empty and read-only: takes its default
    w.fields[slot(w, "入帐状态")].enabled = false;
    set(w, "备注", "");                            // enabled: stays empty
    // The typed texts are untidy on purpose of the checks below: a date without leading zeros, a
    // warehouse with a trailing blank and an empty number.
    save(w, stock_in, number);

    auto header = c().query("select rq, ck, fkje, zje, zdr, rzzt, djbz from JCD1 where dh = ?", {number});
    ASSERT_EQ(header.rows.size(), 1u);
    auto& h = header.rows.front();
    // The date is stored with its zeros filled in, and the warehouse below loses its trailing
    // blank.
    EXPECT_EQ(h[0].text(), "2024-03-05");
    EXPECT_EQ(h[1].text(), "一号库");
    EXPECT_TRUE(h[2].is_null());  // an empty number is stored as null
    EXPECT_EQ(h[3].decimal_or_zero(), Decimal::from("12.50"));
    EXPECT_EQ(h[4].text(), "张三");
    // The state field was empty and disabled like the clerk field, so it too is stored with its
    // default.
    EXPECT_EQ(h[5].text(), "未入帐");
    // The engines may keep an empty text as null or as an empty text; both count as empty here.
    EXPECT_TRUE(h[6].is_null() || h[6].text().empty());
    // The window's text() counts fields from 1 while slot() counts from 0, hence the + 1. The
    // default filled in by the save must also appear in the window.
    EXPECT_EQ(w.text(slot(w, "制单人") + 1), "张三");

    // Date, warehouse, document type and posting state are repeated on the lines, so a query on
    // JCD2 alone can filter by them. The state is the default the header took, not the empty text
    // of the window.
    auto lines = c().query("select rq, ck, djlx, rzzt from JCD2 where dh = ? order by ID", {number});
    ASSERT_EQ(lines.rows.size(), 2u);
    for (auto& line : lines.rows) {
        EXPECT_EQ(line[0].text(), "2024-03-05");
        EXPECT_EQ(trim(line[1].text()), "一号库");
        EXPECT_EQ(line[2].text(), "入库单");
        EXPECT_EQ(line[3].text(), "未入帐");
    }
}

TEST_P(DocumentSaveTest, HiddenFieldsAreCopiedButNotWrittenAndAFaultyFieldWritesNothing) {
    const DocumentKind& stock_in = kind("进仓单");
    std::string number = create_document(c(), stock_in, context.work_date);
    // Puts a known value into the header, so that a field left alone can be told from one
    // overwritten with an empty text.
    c().execute("update JCD1 set ydh = 'OLD' where dh = ?", {number});
    FakeWindow w = header_window();
    set(w, "单号", number);
    set(w, "原单号", "NEW");
    w.fields[slot(w, "原单号")].visible = false;
    save(w, stock_in, number);
    // Being hidden keeps the field out of the header's update but not out of the copy to the
    // lines, so the two tables differ after this save.
    EXPECT_EQ(text("select ydh from JCD1 where dh = ?", {number}), "OLD");
    EXPECT_EQ(text("select ydh from JCD2 where dh = ?", {number}), "NEW");

    set(w, "仓库", "二号库");
    set(w, "付款金额", "12a");
    // "12a" is no number, and the save fails as a whole. The new warehouse, valid in itself, must
    // reach neither the header nor the lines, as the next two checks show.
    EXPECT_THROW(save(w, stock_in, number), db::DbError);
    EXPECT_EQ(trim(text("select ck from JCD1 where dh = ?", {number})), "");
    EXPECT_EQ(trim(text("select ck from JCD2 where dh = ?", {number})), "");
}

TEST_P(DocumentSaveTest, HeaderValuesShowByTheirType) {
    Layout header = Layout::load(c(), "JCD1");
    // Hands out a copy of the layout row, so the test can change one below without touching the
    // layout. The caption must exist, because the lookup result is dereferenced unchecked.
    auto row = [&](const char* caption) { return *header.find_by_caption(caption); };
    // Amounts show two decimals and dates their zeros. A text keeps its trailing blank here,
    // though a save trims it, and null shows as an empty text.
    EXPECT_EQ(header_display_text(row("总金额"), Decimal(3)), "3.00");
    EXPECT_EQ(header_display_text(row("日期"), db::Value("2024-3-5")), "2024-03-05");
    EXPECT_EQ(header_display_text(row("仓库"), db::Value("一号库 ")), "一号库 ");
    EXPECT_EQ(header_display_text(row("仓库"), db::Value()), "");
    GridOptionRow unit_cost = row("总金额");
    // With "010" the same numeric row shows six decimals instead of two: 2.5 becomes 2.500000.
    unit_cost.show_module = "010";
    EXPECT_EQ(header_display_text(unit_cost, Decimal::from("2.5")), "2.500000");
}

TEST_P(DocumentFrameworkTest, RebuiltCountersFollowTheNumbersThatRemain) {
    const DocumentKind& order = kind("采购单");
    // Five draws bring the counter to 5, but headers are stored for the first three numbers only.
    // The later draw for March 6 gets no header at all.
    for (int i = 0; i < 5; ++i) draw_document_number(c(), order, {2024, 3, 5});
    for (const char* dh : {"20240305001", "20240305002", "20240305003"})
        c().execute("insert into cgd1 (dh) values (?)", {dh});
    draw_document_number(c(), order, {2024, 3, 6});
    rebuild_document_counters(c(), order);
    // The rebuild takes the highest number still stored, 3, and drops the counter of a day that
    // has no document. Numbers drawn but never stored are therefore given out again: 004 and, for
    // March 6, 001.
    EXPECT_EQ(count("select xh from maxdh where lb = ? and rq = ?", {"采购单", "2024-03-05"}), 3);
    EXPECT_EQ(count("select count(*) from maxdh where lb = ? and rq = ?", {"采购单", "2024-03-06"}), 0);
    EXPECT_EQ(draw_document_number(c(), order, {2024, 3, 5}), "20240305004");
    EXPECT_EQ(draw_document_number(c(), order, {2024, 3, 6}), "20240306001");

    // The thousandth document of a day counts above the 999th.
    c().execute("insert into cgd1 (dh) values ('202403051000')");
    // As text 20240305999 sorts above 202403051000, because 9 beats 1 in the ninth place. The next
    // number must still follow the thousandth.
    c().execute("insert into cgd1 (dh) values ('20240305999')");
    rebuild_document_counters(c(), order);
    EXPECT_EQ(draw_document_number(c(), order, {2024, 3, 5}), "202403051001");
}

TEST_P(DocumentSaveTest, ADocumentsVoucherGoesBeforeItIsSavedAgainUnlessItIsBooked) {
    FakeWindow w({{"单号", "B1"}, {"凭证状态", "未转入"}});
    // Clears both voucher tables and stores one header and one entry with the given flag. stored()
    // is therefore 2 while the voucher exists and 0 once it is gone.
    auto voucher = [&](const char* flag) {
        c().execute("delete from jzpz1");
        c().execute("delete from jzpz2");
        c().execute("insert into jzpz1 (j1, flag) values ('BB1', ?)", {flag});
        c().execute("insert into jzpz2 (j0, flag) values ('BB1', ?)", {flag});
    };
    auto stored = [&] { return count("select count(*) from jzpz1") + count("select count(*) from jzpz2"); };

    voucher("未审核");
    // The 1 is the index of the voucher state in the window's fields. That field decides first:
    // the voucher stays in the tables although one is stored, and the call still counts as
    // success.
    EXPECT_TRUE(drop_document_voucher(c(), w, 1, "BB1", ledger::delete_unbooked_voucher));  // 未转入: nothing to drop
    EXPECT_EQ(stored(), 2);
    w.fields[1].text = kVoucherMadeState;
    EXPECT_TRUE(drop_document_voucher(c(), w, 1, "BB1", ledger::delete_unbooked_voucher));
    EXPECT_EQ(stored(), 0);
    // After the deletion the window shows the voucher as not made, so its state agrees with the
    // tables again.
    EXPECT_EQ(w.fields[1].text, kVoucherNotMadeState);

    for (const char* booked : {"已登帐", "已结转"}) {
        voucher(booked);
        w.fields[1].text = kVoucherMadeState;
        // The result tests as false when the voucher could not be dropped, and then carries the
        // message for the user. Neither the tables nor the state in the window may have changed.
        auto dropped = drop_document_voucher(c(), w, 1, "BB1", ledger::delete_unbooked_voucher);
        EXPECT_FALSE(dropped) << booked;
        EXPECT_EQ(stored(), 2);
        EXPECT_EQ(w.fields[1].text, kVoucherMadeState);
        ASSERT_TRUE(dropped.refusal);
        EXPECT_EQ(*dropped.refusal, std::string("该单据的记帐凭证BB1") + booked + ",不能删除,单据不能修改！");
    }
}

// A document 新增 stored and its clerk left unsaved goes with every line it
// has; its number stays spent and no other document moves.
TEST_P(DocumentSaveTest, ANewDocumentLeftUnsavedGoesWithItsLines) {
    const DocumentKind& stock_in = kind("进仓单");
    const CivilDate day{2026, 12, 16};
    const std::string kept = create_document(c(), stock_in, day);
    const std::string left = create_document(c(), stock_in, day);
    // Fills the first line and adds a blank one. Filled lines do not keep a document whose header
    // was never saved.
    c().execute("update JCD2 set xh = 'A100', sl = 5 where dh = ?", {left});
    insert_blank_line(c(), stock_in, left, day, " ");

    // The blanks around the number are ignored when the document is looked up.
    EXPECT_EQ(discard_unsaved_document(c(), stock_in, " " + left + " "), UnsavedDocumentDiscard::Removed);
    EXPECT_EQ(count("select count(*) from JCD1 where dh = ?", {left}), 0);
    EXPECT_EQ(count("select count(*) from JCD2 where dh = ?", {left}), 0);
    EXPECT_EQ(count("select count(*) from JCD1 where dh = ?", {kept}), 1);
    EXPECT_EQ(count("select count(*) from JCD2 where dh = ?", {kept}), 1);
    // The counter stays at 2 although document 002 is gone, so the next one becomes 003 and the
    // spent number is not reused.
    EXPECT_EQ(count("select xh from maxdh where lb = ? and rq = ?", {"进仓单", "2026-12-16"}), 2);
    EXPECT_EQ(create_document(c(), stock_in, day), "20261216003");
    // A repeated discard finds no header and reports that, rather than failing.
    EXPECT_EQ(discard_unsaved_document(c(), stock_in, left), UnsavedDocumentDiscard::Gone);
}

// What a save or a posting stored stays, also when another client wrote it
// after this window drew the number.
TEST_P(DocumentSaveTest, ASavedOrPostedDocumentStays) {
    const DocumentKind& stock_in = kind("进仓单");
    const std::string saved = create_document(c(), stock_in, context.work_date);
    FakeWindow w = header_window();
    set(w, "单号", saved);
    set(w, "日期", "2026-12-16");
    save(w, stock_in, saved);
    // The save filled the header, and that alone marks the document as kept; its single line is
    // still blank.
    EXPECT_EQ(discard_unsaved_document(c(), stock_in, saved), UnsavedDocumentDiscard::Saved);

    const std::string elsewhere = create_document(c(), stock_in, context.work_date);
    // One remark written through another connection is enough to count as saved. The discard must
    // judge by the stored header, as this client never saw the change.
    test_server->connect(database)->execute("update JCD1 set djbz = 'x' where dh = ?", {elsewhere});
    EXPECT_EQ(discard_unsaved_document(c(), stock_in, elsewhere), UnsavedDocumentDiscard::Saved);

    const std::string posted = create_document(c(), stock_in, context.work_date);
    // Here the posting state is the only thing written, and the answer is Posted rather than
    // Saved.
    c().execute("update JCD1 set rzzt = ? where dh = ?", {kinds::kPosted, posted});
    EXPECT_EQ(discard_unsaved_document(c(), stock_in, posted), UnsavedDocumentDiscard::Posted);

    // Each refusal must leave both tables as they were: one header and the one line made with it.
    for (const std::string& number : {saved, elsewhere, posted}) {
        EXPECT_EQ(count("select count(*) from JCD1 where dh = ?", {number}), 1) << number;
        EXPECT_EQ(count("select count(*) from JCD2 where dh = ?", {number}), 1) << number;
    }
}

// Every kind's tables, trade, internal and expense alike.
TEST_P(DocumentFrameworkTest, EveryKindsUnsavedNewDocumentGoes) {
    for (const DocumentKind& each : document_kinds()) {
        SCOPED_TRACE(each.kind);
        const std::string number = create_document(c(), each, {2026, 12, 16});
        EXPECT_EQ(discard_unsaved_document(c(), each, number), UnsavedDocumentDiscard::Removed);
        // The table names come from the kind itself and are joined into the text, because a table
        // name cannot be a query parameter.
        EXPECT_EQ(count("select count(*) from " + each.header_table + " where dh = ?", {number}), 0);
        EXPECT_EQ(count("select count(*) from " + each.lines_table + " where dh = ?", {number}), 0);
    }
}

// A line asked for while another client removes the new document (its
// discard holds the header locked, then commits): the line waits for the
// discard and is refused, rather than stored without a header.
TEST_P(DocumentFrameworkTest, ALineAddedWhileItsNewDocumentIsDiscardedIsRefused) {
    // The wait is watched through pg_stat_activity, which exists on PostgreSQL only.
    if (GetParam() != "postgresql") GTEST_SKIP() << "two clients' locks on the server";
    const DocumentKind& stock_in = kind("进仓单");
    const CivilDate day{2024, 3, 5};
    const std::string number = create_document(c(), stock_in, day);
    c().execute("update JCD2 set xh = 'A100' where dh = ?", {number});
    // Three connections take part: one discards, one adds the line, and c() watches for the lock
    // from outside.
    auto discarding = test_server->connect(database);
    auto adding = test_server->connect(database);
    std::optional<NewLineRefusal> refusal;
    {
        // The open transaction keeps the discard's locks until the commit below, which gives the
        // other client something to wait for.
        db::Transaction discard(*discarding);
        ASSERT_EQ(discard_unsaved_document(*discarding, stock_in, number), UnsavedDocumentDiscard::Removed);
        // refusal is written by this thread and read only after the join, so it needs no lock.
        std::thread add([&] { refusal = add_document_line(*adding, stock_in, number, day, " "); });
        // The line's writer waits for the header's lock before the discard commits.
        for (int i = 0; i < 200 && count("select count(*) from pg_stat_activity where wait_event_type = 'Lock' "
                                          "and datname = current_database()") == 0;
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Reached once a session waits for a lock, or after 200 polls of 20 ms, about 4 seconds.
        // The commit must come before the join: the adding thread waits for a lock that this
        // transaction holds, so joining first would hang.
        discard.commit();
        add.join();
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, kDocumentGoneNoNewLineMessage);
    // The refused line left nothing behind, so no line exists without its header.
    EXPECT_EQ(count("select count(*) from JCD2 where dh = ?", {number}), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentFrameworkTest, EngineValues(), EngineName);
// A suite needs its own instantiation even though it derives from the other: parameters are bound
// to the suite's name and are not inherited.
INSTANTIATE_TEST_SUITE_P(Engines, DocumentSaveTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
