/*
 * Saves the trade document shown in a window, in stages that go from cheap refusals to the write.
 * The header values are read once near the start, and the posted check, the sale checks and the
 * store all work from that copy. Nothing is written until store_trade_document runs, so a refusal
 * before it leaves the stored document as it was. After the store the window is brought into line
 * with the database: rule messages, header fields, then the lines.
 */
#include "documents/trade/trade_save_actions.h"

#include "common/text.h"
#include "documents/document_save_steps.h"
#include "forms/document_busy.h"
#include "forms/document_form.h"
#include "forms/records/header_values.h"
#include "forms/rule_messages.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "documents/trade/trade_kinds.h"
#include "platform/db/connection.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/messages.h"
#include "rules/field_rules.h"
#include "session/login_context.h"

namespace morvantis::documents {

namespace {

// A header without a shown department field has no department: never another
// field's value in its place.
std::string department_of(const forms::DocumentForm& form) {
    // A negative slot means the column has no field, so it is tested before the slot is used. A
    // hidden field gives an empty department too.
    const int slot = form.slot_of_column(kTradeDepartmentColumn);
    return slot >= 0 && form.field_visible(slot) ? trim(form.field_text(slot)) : std::string();
}

}  // namespace

TradeHeaderValues trade_header_values(const forms::DocumentForm& form) {
    // The order must follow the members of TradeHeaderValues. All five are strings, so a swapped
    // pair would still compile.
    return {header_text(form, forms::kNumberColumn), header_text(form, kTradeTypeColumn), department_of(form),
            header_text(form, kTradeSaleFormColumn), header_text(form, kTradeWarehouseColumn)};
}

SaveOutcome save_trade_document(forms::DocumentForm& form) {
    session::LoginContext& context = form.context();
    if (!context.account_connection) return SaveOutcome::Refused;
    db::Connection& connection = *context.account_connection;
    const kinds::DocumentKind& kind = form.document_kind();
    if (!form.document_number()) {
        ui::messages().info(kNoDocumentToSaveMessage);
        return SaveOutcome::Refused;
    }
    const TradeHeaderValues values = trade_header_values(form);
    if (values.number.empty()) return SaveOutcome::Refused;

    try {
        // Asked of the database by number, not of the window. It stands inside the try so that a
        // failed read ends in the message below.
        if (kinds::document_is_posted(connection, kind, values.number)) {
            ui::messages().info(kPostedNoSaveMessage);
            return SaveOutcome::Refused;
        }
        if (!document_still_stored(form, values.number)) return SaveOutcome::Refused;
        // Comes before the sale checks and the store, so the lines are bound afresh before either
        // works on them.
        if (const TradeSteps* steps = trade_steps(kind); steps && steps->rereads_lines_before_save) form.rebind_lines();
        // An empty department has no floor column, so the price check would have nothing to
        // compare with. The sale form is not considered here.
        if (kind.rules.checks_sale_prices && values.department.empty()) {
            ui::messages().info(kChooseDepartmentMessage);
            return SaveOutcome::Refused;
        }

        // Lasts to the end of the try block. When something throws, it is released before a catch
        // handler shows its message.
        forms::DocumentBusy busy(form);
        if (!validate_document_header(form)) return SaveOutcome::Refused;

        SaleCheck check = check_sale_lines(connection, kind, values);
        // Shown before the refusal is tested, so the user learns the reason. A shortage alone goes
        // on to the save and comes back as SavedShort.
        for (auto& message : check.messages) ui::messages().info(message);
        if (check.refused) return SaveOutcome::Refused;

        // Read after the header validation. The store changes this copy in place, and it reaches
        // the fields only once the store has returned.
        forms::HeaderValues header = forms::read_header_values(form);
        const rules::RuleOutcome changes =
            store_trade_document(forms::rule_context(context), kind, header, lines_shown(form), values);
        forms::show_rule_outcome(changes, form);
        forms::show_header_values(form, header);

        // The store may have removed blank lines or turned quantities negative, so the lines on
        // screen are out of date until bound again.
        form.rebind_lines();
        ui::messages().info(kSavedMessage);
        return check.short_of_stock ? SaveOutcome::SavedShort : SaveOutcome::Saved;
    } catch (const rules::HeaderTotalsRefused& refusal) {
        ui::messages().info(refusal.what());
        return SaveOutcome::Refused;
    } catch (const db::WriteRefused& refusal) {
        ui::messages().info(refusal.what());
        form.rebind_lines();
        return SaveOutcome::Refused;
    } catch (const std::exception& e) {
        ui::messages().info("保存失败,单据没有保存:\n" + std::string(e.what()));
        form.rebind_lines();
        return SaveOutcome::Refused;
    }
}

}  // namespace morvantis::documents
