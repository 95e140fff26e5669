/*
 * Gives the shared business document window its behaviour for the internal kinds: goods from one
 * warehouse's stock, the product lookup, the save and the conditions for posting. The family
 * object holds no state, so its methods take the window and read the kind's constants through
 * internal_steps_of. Steps that need goods ask stock_warehouse first and stop when it is empty.
 * The save itself is left to save_internal_document.
 */
#include "documents/internal/windows/internal_family.h"

#include "common/text.h"
#include "documents/windows/business_document_window.h"
#include "documents/windows/document_family.h"
#include "documents/windows/document_save_steps.h"
#include "documents/internal/internal_kinds.h"
#include "documents/internal/windows/internal_save_actions.h"
#include "forms/goods_fill.h"
#include "forms/goods_picker_window.h"
#include "forms/refusal_at_field.h"
#include "kinds/document_kind.h"
#include "rules/rule_host.h"
#include "session/login_context.h"

namespace morvantis::documents {

namespace {

const InternalSteps& internal_steps_of(const BusinessDocumentWindow& window) {
    // The pointer is dereferenced untested, so the window's kind must belong to the internal
    // family.
    return *internal_steps(window.document_kind());
}

// The kind's refusal of a warehouse left empty, over the field of `column`.
void refuse_without_warehouse(BusinessDocumentWindow& window, std::string_view column) {
    forms::tell_refusal_at_field(window, std::string(internal_steps_of(window).no_warehouse_message), column);
}

// The split's product field: the stock of the header's warehouse.
void look_up_product(BusinessDocumentWindow& window, int slot) {
    const std::string warehouse = stock_warehouse(window);
    if (warehouse.empty()) {
        forms::tell_refusal_at_field(window, kChooseWarehouseFirstMessage, internal_steps_of(window).warehouse_column);
        return;
    }
    auto shown = window.header_layout().shown();
    // The slot counts from zero through the shown fields. The caller has ruled out negative slots,
    // so only the upper end is tested here.
    if (slot >= static_cast<int>(shown.size())) return;
    const metadata::GridOptionRow& row = *shown[slot];
    std::string select = trim(row.xzfieldname);
    // A field without a select of its own has no list to open, so the lookup ends without a
    // message.
    if (select.empty()) return;
    // The stock of one warehouse: the list's select has no condition of its
    // own, and the warehouse goes in as a value.
    window.show_pick_list(slot + 1, row.gridcaption, select + " where ck = ?", {warehouse});
}

class InternalFamily : public DocumentFamily {
public:
    // True means that the goods were filled into the line; a missing warehouse, line or query and
    // any other fill outcome all give false.
    bool fill_line_from_code(BusinessDocumentWindow& window, const std::string& code,
                             forms::CodeEntry entry) const override {
        session::LoginContext& context = window.context();
        if (!context.account_connection) return false;
        const std::string warehouse = stock_warehouse(window);
        if (warehouse.empty()) {
            // Enter asks for the warehouse; a cell left leaves the line as typed.
            if (entry == forms::CodeEntry::Enter)
                refuse_without_warehouse(window, internal_steps_of(window).warehouse_column);
            return false;
        }
        rules::LineHost* line = window.lines();
        // The query below takes the name of field 0, so a line host without fields has to stop
        // here.
        if (!line || line->line_field_count() == 0) return false;
        auto query = forms::goods_query(*context.account_connection, window.document_kind().line_procedure,
                                        trim(line->line_field_name(0)),
                                        {{"xh", forms::typed_code(code)}, {"ck", warehouse}});
        return query && forms::fill_line_from_goods(context, *line, *query, {}, entry) == forms::FillOutcome::Filled;
    }

    // Builds the goods query from the same arguments as fill_line_from_code, but returns it as a
    // statement with its parameters instead of filling the line. An empty list means there is
    // nothing to read, and no message is shown for it. A change to the query arguments belongs in
    // both methods.
    std::vector<db::Connection::BatchStatement> code_reads(BusinessDocumentWindow& window,
                                                           const std::string& code) const override {
        session::LoginContext& context = window.context();
        const std::string warehouse = stock_warehouse(window);
        rules::LineHost* line = window.lines();
        if (!context.account_connection || warehouse.empty() || !line || line->line_field_count() == 0) return {};
        auto query = forms::goods_query(*context.account_connection, window.document_kind().line_procedure,
                                        trim(line->line_field_name(0)),
                                        {{"xh", forms::typed_code(code)}, {"ck", warehouse}});
        if (!query) return {};
        auto [sql, params] = forms::goods_record_select(*context.account_connection, *query);
        return {{std::move(sql), std::move(params)}};
    }

    void open_goods_picker(BusinessDocumentWindow& window) const override {
        const std::string warehouse = stock_warehouse(window);
        // Opening the picker is a deliberate step, so an empty warehouse is always told here,
        // while a typed code reports it only on Enter.
        if (warehouse.empty()) {
            refuse_without_warehouse(window, internal_steps_of(window).warehouse_column);
            return;
        }
        const kinds::DocumentKind& kind = window.document_kind();
        forms::open_stock_picker(window, ascii_upper(kind.line_procedure), warehouse);
    }

    // True means the lookup was dealt with here, even if look_up_product ended in a refusal; false
    // means the slot is not the kind's product field.
    bool look_up_header_field(BusinessDocumentWindow& window, int slot) const override {
        const InternalSteps& steps = internal_steps_of(window);
        // Negative slots are turned away before the comparison, so they can neither match a column
        // nor reach the indexing in look_up_product.
        if (steps.product_column.empty() || slot < 0 ||
            slot != window.slot_of_column(std::string(steps.product_column)))
            return false;
        look_up_product(window, slot);
        return true;
    }

    SaveOutcome save(BusinessDocumentWindow& window) const override {
        // False covers refusals, failed writes and a missing connection alike, so the window
        // cannot tell them apart by the outcome.
        return save_internal_document(window) ? SaveOutcome::Saved : SaveOutcome::Refused;
    }

    // A document on screen, and the transfer's warehouses both filled.
    bool ready_to_post(BusinessDocumentWindow& window) const override {
        if (!window.document_number()) return false;
        const InternalSteps& steps = internal_steps_of(window);
        // Kinds without a second warehouse need only a document on screen; their own warehouse
        // field is not tested here.
        if (steps.target_warehouse_column.empty()) return true;
        // The loop stops at the first empty field, so one message appears at a time: with ck1
        // filled and ck2 empty, the refusal is shown at ck2.
        for (std::string_view column : {steps.warehouse_column, steps.target_warehouse_column}) {
            if (!header_text(window, column).empty()) continue;
            refuse_without_warehouse(window, column);
            return false;
        }
        return true;
    }

    bool unpost_asks_access_code(const kinds::DocumentKind&) const override { return true; }
};

}  // namespace

const DocumentFamily& internal_family() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const InternalFamily family;
    return family;
}

std::string stock_warehouse(const BusinessDocumentWindow& window) {
    // Reads the field as the window shows it, not the stored record: ck1 on the transfer, ck on
    // the other three kinds. An empty result means that no warehouse has been entered.
    return header_text(window, internal_steps_of(window).warehouse_column);
}

}  // namespace morvantis::documents
