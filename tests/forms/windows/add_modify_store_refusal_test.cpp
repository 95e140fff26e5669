// The list's own refusal of an add or a modify: asked once the field rules
// passed, with the fields' texts; a refusal is shown and nothing is stored.
#include <gtest/gtest.h>

#include "forms/add_modify_actions.h"
#include "forms/list_source.h"
#include "forms/windows/rules_window_test.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"

namespace morvantis::testing {
namespace {

using forms::AddModifyLayout;

// A list that refuses a warehouse named 禁止 and remembers what it was asked.
class RefusingList final : public forms::ListCaller {
public:
    // The list keeps only a reference, so the data control must outlive it.
    explicit RefusingList(ui::DataControl& list) : list_(list) {}
    ui::DataControl& list_data_control() override { return list_; }
    void rebind_list() override {}
    void show_footer_totals() override {}
    // Fields and texts are paired by position, and at() throws if a text is missing for the field
    // being checked. The field is found by its key and the whole text must equal 禁止.
    std::optional<std::string> refuse_store(const AddModifyLayout& layout,
                                            const std::vector<std::string>& texts) const override {
        // The texts are recorded before the decision, so accepted calls count as well as refused
        // ones.
        asked.push_back(texts);
        for (std::size_t i = 0; i < layout.fields.size(); ++i)
            if (layout.fields[i].key == "仓库名称" && texts.at(i) == "禁止") return "仓库名称不可用！";
        return std::nullopt;
    }
    // Mutable because refuse_store() is const and still has to record its calls.
    mutable std::vector<std::vector<std::string>> asked;

private:
    ui::DataControl& list_;
};

class AddModifyStoreRefusalTest : public RulesWindowTest {
protected:
    // Fields beyond the given texts are left empty, so a test types only the leading ones.
    FakeWindow form_for(const AddModifyLayout& layout, const std::vector<std::string>& texts) {
        std::vector<FakeField> fields;
        for (std::size_t i = 0; i < layout.fields.size(); ++i)
            fields.push_back({layout.fields[i].caption, i < texts.size() ? texts[i] : ""});
        return window(fields);
    }
};

// One list object serves all four saves, so the size of its log tells whether a save got as far as
// asking it.
TEST_P(AddModifyStoreRefusalTest, RefusedAddAndModifyStoreNothingAndShowTheListsMessage) {
    c().execute("insert into ckda (ckbm, CKMC) values ('01', '总仓')");
    ui::DataControl data;
    forms::open_data_control(data, context, forms::build_grid_select(context, "ckda", "1"));
    RefusingList list(data);
    AddModifyLayout layout = forms::add_modify_layout(c(), "ckda");

    // Code and name are both new to the table, so the field rules pass and the refusal can come
    // only from the list.
    auto refused = form_for(layout, {"02", "禁止"});
    EXPECT_FALSE(forms::save_add_form(context, refused, layout, data, {}, {}, &list));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"仓库名称不可用！"});
    EXPECT_EQ(c().scalar("select count(*) from ckda").integer(), 1);
    ASSERT_EQ(list.asked.size(), 1u);
    EXPECT_EQ(list.asked[0][0], "02");

    // The field rules speak first: a refused field never reaches the list.
    messages->clear();
    // 总仓 is already stored, so the repeat rule stops this save and the log stays at one entry.
    auto taken = form_for(layout, {"03", "总仓"});
    EXPECT_FALSE(forms::save_add_form(context, taken, layout, data, {}, {}, &list));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"仓库名称已经存在!"});
    EXPECT_EQ(list.asked.size(), 1u);

    messages->clear();
    // save_modify_form() is given no key. The record it changes is the one the recordset stands
    // on.
    data.recordset().move_first();
    auto renamed = form_for(layout, {"01", "禁止"});
    EXPECT_FALSE(forms::save_modify_form(context, renamed, layout, data, &list));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"仓库名称不可用！"});
    EXPECT_EQ(c().scalar("select CKMC from ckda").text(), "总仓");

    messages->clear();
    // The recordset still stands on the same record after the refusal, so the same window can be
    // saved with another name.
    auto accepted = form_for(layout, {"01", "一号仓"});
    EXPECT_TRUE(forms::save_modify_form(context, accepted, layout, data, &list));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"保存成功!"});
    EXPECT_EQ(c().scalar("select CKMC from ckda").text(), "一号仓");
}

INSTANTIATE_TEST_SUITE_P(Engines, AddModifyStoreRefusalTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
