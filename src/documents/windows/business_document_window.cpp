/*
 * Routes the commands of a document window to the family it was opened with and to the shared
 * document commands. Saving is the hub: the save button, the line delete, the post and the close
 * go through save(), which also remembers the saved header and follows up the lines. post() puts a
 * fixed order around it: ask the reads ahead, check, save, then post what is stored. Registration
 * gives the catalogue a factory for each kind of the family.
 */
#include "documents/windows/business_document_window.h"

#include "documents/posting/document_posting.h"
#include "documents/windows/document_commands.h"
#include "documents/windows/document_family.h"
#include "documents/windows/document_posting_actions.h"
#include "forms/records/document_numbering.h"
#include "kinds/document_kinds.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::documents {

// The family is held by reference, so it has to outlive the window. Its controls are added before
// hide_empty_link_row, which must find them in place.
BusinessDocumentWindow::BusinessDocumentWindow(session::WindowCatalog& catalog, const kinds::DocumentKind& kind,
                                               const DocumentFamily& family, QWidget* parent)
    : forms::DocumentWindow(catalog, kind, parent), family_(family) {
    on_command(Command::Save, [this] { save(); });
    on_command(Command::DeleteLine, [this] { delete_line(); });
    on_command(Command::Tidy, [this] { tidy(); });
    on_command(Command::Print, [this] { print(); });
    on_command(Command::Settings, [this] { open_settings(); });
    on_command(Command::SearchLines, [this] { search_lines(); });
    on_command(Command::BrowseDocuments, [this] { browse_documents(); });
    if (kind_.rules.posts) {
        add_posting_buttons();
        on_command(Command::Post, [this] { post(); });
        on_command(Command::Unpost, [this] { unpost(); });
    }
    family_.add_controls(*this);
    hide_empty_link_row();
}

// --- Lines ---

bool BusinessDocumentWindow::fill_line_from_code(const std::string& code, forms::CodeEntry entry) {
    return family_.fill_line_from_code(*this, code, entry);
}

void BusinessDocumentWindow::prefetch_code_reads(const std::string& code) {
    if (!context_.account_connection) return;
    for (db::Connection::BatchStatement& read : family_.code_reads(*this, code))
        context_.account_connection->prefetch(std::move(read));
}

void BusinessDocumentWindow::open_goods_picker() { family_.open_goods_picker(*this); }

void BusinessDocumentWindow::new_command() {
    family_.before_new_command(*this);
    add_document_or_line();
    after_lines_bound();
    ui::Grid& grid = lines_grid();
    // An empty grid gives -1 and no current cell is set; three rows give 2, the last row.
    int last = grid.row_count() - 1;
    if (last >= 0) grid.set_current(last, 0);
    grid.set_column_width_twips(0, 2000);
    grid.setFocus();
    place_browse_button();
}

void BusinessDocumentWindow::header_lookup(int slot) {
    // The family comes first; a true from it means the field is dealt with, and the framework's
    // lookup does not run.
    if (family_.look_up_header_field(*this, slot)) return;
    forms::DocumentWindow::header_lookup(slot);
}

// --- Save, delete, tidy ---

SaveOutcome BusinessDocumentWindow::save() {
    SaveOutcome outcome = family_.save(*this);
    // A refused save leaves the remembered header as it was; a document stored short of stock
    // counts as saved here. The lines are followed up in either case.
    if (outcome != SaveOutcome::Refused) remember_saved_header();
    after_lines_bound();
    return outcome;
}

void BusinessDocumentWindow::delete_line() {
    if (refused_as_read_only() || !family_.ready_to_delete_line(*this)) return;
    // With a family that saves after an empty delete this is true even though no line went, and
    // the save then runs on the document as it stands.
    if (delete_current_line(*this, family_.saves_after_empty_delete(kind_))) save();
}

void BusinessDocumentWindow::tidy() {
    tidy_kind_documents(*this, [this](db::Connection& connection, const kinds::DocumentKind& kind) {
        family_.tidy_documents(connection, kind);
    });
}

void DocumentFamily::tidy_documents(db::Connection& connection, const kinds::DocumentKind& kind) const {
    forms::tidy_documents(connection, kind);
}

// --- Posting ---

void BusinessDocumentWindow::post() {
    // Kinds that do not post have no button for it, but post() is public, so the rule is tested
    // again.
    if (!kind_.rules.posts || refused_as_read_only()) return;
    // What the checks and the save below read first, and whether the
    // document is stored as this window last saved it, in one round trip.
    mark_ahead();
    // The lines too, for a family that reads them again before its save.
    try {
        if (lines_control().is_open()) lines_control().refresh_ahead();
    } catch (const std::exception&) {
        // Read when they are wanted.
    }
    ask_ahead_before_posting(*this, family_.save_reads(*this));
    // The posted test comes first: once it has told something, neither the family's checks nor the
    // save run.
    if (tell_posted_since_read(*this) || !family_.ready_to_post(*this)) return;
    {
        // Only a document saved without stock problems is posted, as
        // stored; one stored as shown is not stored again.
        forms::StoresOnlyChanges unchanged(*this);
        const SaveOutcome saved = save();
        // Stored short of stock: the save's last word was "保存成功!", so
        // the post's says that the document is not posted, and why.
        if (saved == SaveOutcome::SavedShort) ui::messages().info(kShortOfStockNotPostedMessage);
        if (saved != SaveOutcome::Saved) return;
    }
    // Runs after the block above has ended, so `unchanged` covers the save and not the posting.
    // The lines are followed up whether or not the document was posted.
    post_from_window(*this);
    after_lines_bound();
}

void BusinessDocumentWindow::unpost() {
    if (!kind_.rules.posts) return;
    unpost_from_window(*this, family_.unpost_asks_access_code(kind_));
    after_lines_bound();
}

// --- Print, settings, query, browse ---

void BusinessDocumentWindow::print() { print_document(*this, std::string(kind_.window.signature)); }

void BusinessDocumentWindow::open_settings() { open_document_settings(*this); }

void BusinessDocumentWindow::search_lines() {
    open_line_query(*this, catalog_, std::string(kind_.window.query_table()));
}

void BusinessDocumentWindow::browse_documents() { open_document_list(*this, catalog_); }

void register_document_windows(session::WindowCatalog& catalog, kinds::WindowFamily family_kind,
                               const DocumentFamily& family) {
    for (const kinds::DocumentKind& kind : kinds::document_kinds()) {
        if (kind.window.family != family_kind) continue;
        // The factory keeps references to the kind and the family, so both have to live as long as
        // the catalogue can open windows. `kind` refers to the table's element, not to a copy made
        // by the loop.
        catalog.add(
            kind.form,
            [&kind, &family](session::WindowCatalog& c) {
                auto* window = new BusinessDocumentWindow(c, kind, family);
                window->open_without_document();
                return window;
            },
            session::WindowKind::MaximizedChild);
    }
}

}  // namespace morvantis::documents
