/*
 * Supplies the trade kinds' own steps of a save and hands them to save_document_with, which drives
 * them. read_header takes the number, the header values and the kind from the form; the reads
 * ahead, the line check and the store then work from what it kept. The stock result of the line
 * check stays in the step object until save_trade_document turns it into the outcome.
 */
#include "documents/trade/windows/trade_save_actions.h"

#include "common/text.h"
#include "documents/windows/document_save_steps.h"
#include "forms/document_form.h"
#include "forms/records/header_values.h"
#include "forms/refusal_at_field.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "documents/trade/trade_kinds.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"

namespace morvantis::documents {

namespace {

// A header without a shown department field has no department: never another
// field's value in its place.
std::string department_of(const forms::DocumentForm& form) {
    // The slot is tested before it is used: a column without a field gives a negative one.
    const int slot = form.slot_of_column(kTradeDepartmentColumn);
    return slot >= 0 && form.field_visible(slot) ? trim(form.field_text(slot)) : std::string();
}

}  // namespace

TradeHeaderValues trade_header_values(const forms::DocumentForm& form) {
    return {header_text(form, forms::kNumberColumn), header_text(form, kTradeTypeColumn), department_of(form),
            header_text(form, kTradeSaleFormColumn), header_text(form, kTradeWarehouseColumn)};
}

namespace {

class TradeSave : public FamilySave {
public:
    std::optional<std::string> read_header(forms::DocumentForm& form) override {
        if (tell_if_no_document(form)) return std::nullopt;
        values_ = trade_header_values(form);
        if (values_.number.empty()) return std::nullopt;
        // Set last, so a refused read leaves it null. The steps below dereference it without a
        // test and must not run unless a number was returned.
        kind_ = &form.document_kind();
        return values_.number;
    }
    std::vector<db::Connection::BatchStatement> reads_ahead(db::Connection& connection) override {
        return sale_check_reads(connection, *kind_, values_);
    }
    bool may_change(db::Connection& connection, const std::string& number) override {
        return may_change_unless_posted(connection, *kind_, number);
    }
    bool prepare(forms::DocumentForm& form) override {
        if (const TradeSteps* steps = trade_steps(*kind_); steps && steps->rereads_lines_before_save) form.rebind_lines();
        // The department was trimmed and a hidden one reads as empty, so blanks or a value in a
        // hidden field are refused here as well.
        if (kind_->rules.checks_sale_prices && values_.department.empty()) {
            forms::tell_refusal_at_field(form, kChooseDepartmentMessage, kTradeDepartmentColumn);
            return false;
        }
        return true;
    }
    bool busy_to_the_end() const override { return true; }
    bool check_lines(db::Connection& connection) override {
        SaleCheck check = check_sale_lines(connection, *kind_, values_);
        for (auto& message : check.messages) ui::messages().info(message);
        // Short stock alone does not stop the save: with short_of_stock true and refused false the
        // document can still be stored, and the outcome is then SavedShort.
        short_of_stock_ = check.short_of_stock;
        return !check.refused;
    }
    rules::RuleOutcome store(forms::DocumentForm&, const rules::RuleContext& context, forms::HeaderValues& header,
                             bool lines_shown, const std::string&) override {
        return store_trade_document(context, *kind_, header, lines_shown, values_);
    }

    bool short_of_stock() const { return short_of_stock_; }

private:
    const kinds::DocumentKind* kind_ = nullptr;
    TradeHeaderValues values_;
    bool short_of_stock_ = false;
};

}  // namespace

SaveOutcome save_trade_document(forms::DocumentForm& form) {
    TradeSave save;
    if (!save_document_with(form, save)) return SaveOutcome::Refused;
    return save.short_of_stock() ? SaveOutcome::SavedShort : SaveOutcome::Saved;
}

}  // namespace morvantis::documents
