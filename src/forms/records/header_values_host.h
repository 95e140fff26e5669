#pragma once
// A document header held as values, seen by the rule engine as the
// document window's header: writing a shown slot runs that slot's header
// formula step ("0000001" on the header table) before the write returns, as
// the window's change handling does. What those steps report is kept in
// `outcome()` for the window to show afterwards.
#include <string>
#include <utility>

#include "forms/records/header_values.h"
#include "rules/rule_host.h"
#include "rules/rule_outcome.h"

namespace morvantis::forms {

class HeaderValuesHost final : public rules::RuleHost {
public:
    HeaderValuesHost(HeaderValues& values, const rules::RuleContext& context, std::string header_table)
        : values_(values), context_(context), header_table_(std::move(header_table)) {}

    int field_count() const override { return static_cast<int>(values_.size()); }
    std::string field_text(int index) const override { return values_.at(index).text; }
    void set_field_text(int index, const std::string& text) override;
    std::string field_caption(int index) const override { return values_.at(index).caption; }
    bool field_enabled(int index) const override { return values_.at(index).enabled; }
    void set_field_enabled(int index, bool enabled) override { values_.at(index).enabled = enabled; }
    bool field_visible(int index) const override { return values_.at(index).visible; }
    // No focus and no pick list without a window: a save's rules ask for neither.
    void focus_field(int) override {}
    void show_pick_list(int, const std::string&, const std::string&, const db::Params&) override {}

    rules::RuleOutcome& outcome() { return outcome_; }

private:
    HeaderValues& values_;
    const rules::RuleContext& context_;
    std::string header_table_;
    rules::RuleOutcome outcome_;
};

}  // namespace morvantis::forms
