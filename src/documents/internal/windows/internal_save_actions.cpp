/*
 * Plugs the internal document kinds into the shared save of save_document_with: one InternalSave
 * lives for one save and carries the kind and the header values from step to step. read_header
 * fills both, so it has to run before may_change and store, which use them without checking.
 * Storing itself is left to store_internal_document, whose refusals tell_refusal turns into
 * messages.
 */
#include "documents/internal/windows/internal_save_actions.h"

#include "documents/document_messages.h"
#include "documents/windows/document_save_steps.h"
#include "documents/internal/internal_kinds.h"
#include "documents/internal/internal_save.h"
#include "forms/document_form.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "platform/ui/messages.h"

namespace morvantis::documents {

namespace {

class InternalSave : public FamilySave {
public:
    std::optional<std::string> read_header(forms::DocumentForm& form) override {
        kind_ = &form.document_kind();
        // A kind with no internal steps ends here with no value, as do a form with no document and
        // an empty number.
        const InternalSteps* steps = internal_steps(*kind_);
        if (!steps) return std::nullopt;
        if (tell_if_no_document(form)) return std::nullopt;
        values_ = {header_text(form, forms::kNumberColumn), ""};
        if (values_.number.empty()) return std::nullopt;
        if (!steps->spread_amount_column.empty()) values_.spread_amount = header_text(form, steps->spread_amount_column);
        return values_.number;
    }
    bool may_change(db::Connection& connection, const std::string& number) override {
        return may_change_unless_posted(connection, *kind_, number);
    }
    bool prepare(forms::DocumentForm& form) override {
        form.rebind_lines();
        return true;
    }
    rules::RuleOutcome store(forms::DocumentForm&, const rules::RuleContext& context, forms::HeaderValues& header,
                             bool lines_shown, const std::string&) override {
        return store_internal_document(context, *kind_, header, lines_shown, values_);
    }
    bool tell_refusal(const std::exception& error) override {
        // The cast gives null for any other exception, and the false that follows leaves the error
        // to the caller.
        auto* refusal = dynamic_cast<const InternalSaveRefused*>(&error);
        if (!refusal) return false;
        if (refusal->plain())
            ui::messages().plain(refusal->what());
        else
            ui::messages().info(refusal->what());
        return true;
    }

private:
    const kinds::DocumentKind* kind_ = nullptr;
    InternalHeaderValues values_;
};

}  // namespace

bool save_internal_document(forms::DocumentForm& form) {
    InternalSave save;
    return save_document_with(form, save);
}

}  // namespace morvantis::documents
