/*
 * Window behaviour shared by the internal document kinds, driven by the kind's internal facet,
 * which supplies captions, messages and the query table. The constructor ties the buttons to the
 * window's steps, and most steps hand over to shared document functions. The warehouse typed in
 * the header is read afresh by each step that needs it: goods entry, the goods picker, the product
 * lookup and the posting check. Posting runs through save first, while unposting works on the
 * document directly.
 */
#include "documents/internal/internal_document_window.h"

#include <QLabel>
#include <QPushButton>

#include "common/text.h"
#include "documents/document_commands.h"
#include "documents/document_posting_actions.h"
#include "documents/internal/internal_save_actions.h"
#include "forms/goods_fill.h"
#include "forms/goods_picker_window.h"
#include "kinds/internal_facet.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/window_action.h"
#include "session/login_context.h"

namespace morvantis::documents {

// The kind must have an internal facet, as it is dereferenced here without a test. internal_ is
// set after the base window is built, so nothing in the base constructor may rely on it.
InternalDocumentWindow::InternalDocumentWindow(session::WindowCatalog& catalog, const kinds::DocumentKind& kind,
                                               QWidget* parent)
    : forms::DocumentWindow(catalog, kind, parent), internal_(*kind.internal) {
    // Wraps a member function of this window as a slot, so that every button goes through
    // ui::window_action in the same way.
    auto action = [this](auto step) { return ui::window_action(this, step); };
    connect(uc_save1, &ui::PictureButton::pressed, this, action(&InternalDocumentWindow::save));
    connect(uc_delete1, &ui::PictureButton::pressed, this, action(&InternalDocumentWindow::delete_line));
    connect(uc_datamodi1, &QPushButton::clicked, this, action(&InternalDocumentWindow::tidy));
    connect(uc_print1, &ui::PictureButton::pressed, this, action(&InternalDocumentWindow::print));
    connect(uc_option1, &ui::PictureButton::pressed, this, action(&InternalDocumentWindow::open_settings));
    connect(uc_search1, &ui::PictureButton::pressed, this, action(&InternalDocumentWindow::search_lines));
    connect(unlook1, &QPushButton::clicked, this, action(&InternalDocumentWindow::browse_documents));
    add_posting_buttons();
    connect(uc_rz1, &QPushButton::clicked, this, action(&InternalDocumentWindow::post));
    connect(uc_frz1, &QPushButton::clicked, this, action(&InternalDocumentWindow::unpost));
    Frame3->hide();  // no links over the header
}

// Found by the caption the kind gives, so renaming that header field without changing the facet
// would break the lookup. Blanks alone count as no warehouse.
std::string InternalDocumentWindow::stock_warehouse() const {
    return trim(text_of_caption(std::string(internal_.warehouse_caption)));
}

// --- Lines ---

void InternalDocumentWindow::fill_line_from_code(const std::string& code) {
    if (!context_.account_connection) return;
    const std::string warehouse = stock_warehouse();
    if (warehouse.empty()) {
        ui::messages().info(std::string(internal_.no_warehouse_message));
        return;
    }
    rules::LineHost* line = lines();
    if (!line || line->line_field_count() == 0) return;
    // The first line field names the goods column for the query, which is why a line host without
    // fields returns above. The typed code and the warehouse go in as named values.
    auto query = forms::goods_query(*context_.account_connection, kind_.line_procedure, trim(line->line_field_name(0)),
                                    {{"xh", forms::typed_code(code)}, {"ck", warehouse}});
    // No query result leaves the line as typed.
    if (query) forms::fill_line_from_goods(context_, *line, *query);
}

void InternalDocumentWindow::open_goods_picker() {
    const std::string warehouse = stock_warehouse();
    if (warehouse.empty()) {
        ui::messages().info(std::string(internal_.no_warehouse_message));
        return;
    }
    forms::open_stock_picker(*this, std::string(internal_.caller_tag), ascii_upper(kind_.line_procedure), warehouse);
}

// The row count is read after after_lines_bound, so the cursor goes to the last row of the grid as
// it then stands. An empty grid gives -1 and no row is selected.
void InternalDocumentWindow::new_command() {
    add_document_or_line();
    after_lines_bound();
    int last = vsgrid1->row_count() - 1;
    if (last >= 0) vsgrid1->set_current(last, 0);
    vsgrid1->set_column_width_twips(0, 2000);
    vsgrid1->setFocus();
    place_browse_button();
}

// --- Header lookups ---

void InternalDocumentWindow::header_lookup(int slot) {
    // A kind without a product column, or a negative slot, falls through to the base window's
    // lookup.
    if (!internal_.product_column.empty() && slot >= 0 &&
        slot == slot_of_column(std::string(internal_.product_column))) {
        look_up_product(slot);
        return;
    }
    forms::DocumentWindow::header_lookup(slot);
}

void InternalDocumentWindow::look_up_product(int slot) {
    context_.current_table_name = kind_.header_table;
    // Slots count from 0, but the lookup index counts from 1: slot 3 is stored as 4, and the pick
    // list below gets the same number.
    context_.lookup_field_index = slot + 1;
    const std::string warehouse = stock_warehouse();
    if (warehouse.empty()) {
        ui::messages().info(kChooseWarehouseFirstMessage);
        return;
    }
    auto shown = header_layout().shown();
    // The slot indexes the shown header fields, so one past their end is dropped; header_lookup
    // has already ruled out negative ones.
    if (slot >= static_cast<int>(shown.size())) return;
    const metadata::GridOptionRow& row = *shown[slot];
    std::string select = trim(row.xzfieldname);
    // A field without a select of its own has no list to show.
    if (select.empty()) return;
    // The stock of one warehouse: the list's select has no condition of its
    // own, and the warehouse goes in as a value.
    show_pick_list(slot + 1, row.gridcaption, select + " where ck = ?", {warehouse});
}

// --- Save, delete, tidy ---

bool InternalDocumentWindow::save() {
    // The lines are refreshed whether or not the save went through, and the result is kept so that
    // post can stop on a refusal.
    bool saved = save_internal_document(*this);
    after_lines_bound();
    return saved;
}

void InternalDocumentWindow::delete_line() {
    // The save follows only when a line was really deleted; its result is not used here.
    if (delete_current_line(*this, false)) save();
}

void InternalDocumentWindow::tidy() {
    tidy_kind_documents(*this);
}

// --- Posting ---

bool InternalDocumentWindow::has_posting_warehouses() const {
    // A kind without a target warehouse passes at once, without looking at the stock warehouse.
    // With one, both fields must be filled.
    if (internal_.target_warehouse_caption.empty()) return true;
    return !stock_warehouse().empty() &&
           !trim(text_of_caption(std::string(internal_.target_warehouse_caption))).empty();
}

void InternalDocumentWindow::post() {
    if (!document_number()) return;
    if (!has_posting_warehouses()) {
        ui::messages().info(std::string(internal_.no_warehouse_message));
        return;
    }
    // Only a saved document is posted, as stored.
    context_.save_succeeded = false;
    // The flag is cleared before this save so that an earlier result does not carry over; the
    // posting's own result replaces it below.
    if (!save()) return;
    context_.save_succeeded = post_from_window(*this);
    after_lines_bound();
}

void InternalDocumentWindow::unpost() {
    // No save comes first: edits on screen are not stored by unposting.
    context_.save_succeeded = unpost_from_window(*this, true);
    after_lines_bound();
}

// --- Print, settings, query, browse ---

void InternalDocumentWindow::print() {
    print_document(*this, std::string(internal_.signature));
}

void InternalDocumentWindow::open_settings() {
    open_document_settings(*this);
}

void InternalDocumentWindow::search_lines() {
    open_line_query(*this, catalog_, std::string(internal_.query_table));
}

void InternalDocumentWindow::browse_documents() {
    open_document_list(*this, catalog_);
}

}  // namespace morvantis::documents
