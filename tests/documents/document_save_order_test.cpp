// The order of a document's save without its window: each check before the
// store refuses, and nothing after a refusal runs.
#include <gtest/gtest.h>

#include "documents/document_save.h"
#include "kinds/document_kinds.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

using namespace documents;

// Records the steps taken; refuses at the step it is told to.
class RecordedSteps : public DocumentSaveSteps {
public:
    // The text is compared with the start of a step's name; "-" begins none of them, so that such
    // a run is never refused by the recorder.
    explicit RecordedSteps(std::string refuse_at) : refuse_at_(std::move(refuse_at)) {}
    std::string taken;

    bool may_change(db::Connection&, const std::string& number) override { return take("may_change " + number); }
    // Written straight to the record, as telling a refusal is not a step that can itself refuse.
    void tell_not_stored(const std::string& refusal) override { taken += "told " + refusal + ";"; }
    bool prepare() override { return take("prepare"); }
    bool check_header() override { return take("check_header"); }
    bool check_lines(db::Connection&) override { return take("check_lines"); }
    void store(const std::string& number) override { take("store " + number); }

private:
    // The step is recorded before it is judged, so the refusing step is the last one seen. rfind
    // from position 0 matches only at the start: "may_change" matches "may_change C1".
    bool take(const std::string& step) {
        taken += step + ";";
        return step.rfind(refuse_at_, 0) != 0;
    }
    std::string refuse_at_;
};

class DocumentSaveOrderTest : public AccountSetTest {
protected:
    const kinds::DocumentKind& kind = *kinds::find_document_kind("出仓单");
};

TEST_P(DocumentSaveOrderTest, EachCheckComesBeforeTheStoreAndARefusalEndsTheSave) {
    // Only C1 is stored. C9 has no row, so its save passes may_change, is told as not stored and
    // never reaches prepare.
    c().insert_row("CCD1", {{"dh", "C1"}, {"rzzt", "未入帐"}});
    const struct {
        const char* refuse_at;
        const char* number;
        bool stored;
        const char* taken;
    } cases[] = {
        {"-", "C1", true, "may_change C1;prepare;check_header;check_lines;store C1;"},
        {"may_change", "C1", false, "may_change C1;"},
        {"-", "C9", false, "may_change C9;told 该单据已不存在(已被数据整理删除),不能保存！;"},
        {"prepare", "C1", false, "may_change C1;prepare;"},
        {"check_header", "C1", false, "may_change C1;prepare;check_header;"},
        {"check_lines", "C1", false, "may_change C1;prepare;check_header;check_lines;"},
    };
    // A new recorder for each case keeps one run's steps out of the next.
    for (const auto& one : cases) {
        SCOPED_TRACE(one.taken);
        RecordedSteps steps(one.refuse_at);
        EXPECT_EQ(save_stored_document(c(), kind, one.number, steps), one.stored);
        EXPECT_EQ(steps.taken, one.taken);
    }
}

TEST_P(DocumentSaveOrderTest, APostedDocumentIsRefusedFirst) {
    c().insert_row("CCD1", {{"dh", "C1"}, {"rzzt", "未入帐"}});
    // The spaces around the state are deliberate: a padded value still counts as posted.
    c().insert_row("CCD1", {{"dh", "C2"}, {"rzzt", " 已入帐 "}});
    EXPECT_EQ(posted_save_refusal(c(), kind, "C1"), std::nullopt);
    EXPECT_EQ(posted_save_refusal(c(), kind, "C2"), std::optional<std::string>("该单据已入帐,不能修改！"));
    // A missing document is no posted one, so this check lets it through; save_stored_document is
    // what refuses it.
    EXPECT_EQ(posted_save_refusal(c(), kind, "C9"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentSaveOrderTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
