/*
 * Carries out the commands document windows share, each on the window it is given. The print
 * collects the grid and the header into plain lists for the Excel printer; settings, query and
 * browse just open their windows. The tidy and the line delete write to the database, so they
 * first test whether they may, tell a failure, and bring the window back in step with what is
 * stored. The line delete stops short of saving and tells its caller by its result whether to
 * save.
 */
#include "documents/windows/document_commands.h"

#include <set>
#include <vector>

#include "common/text.h"
#include "documents/document_messages.h"
#include "forms/document_browse_window.h"
#include "forms/document_busy.h"
#include "forms/records/document_header.h"
#include "forms/records/document_numbering.h"
#include "forms/document_window.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "kinds/stock_facet.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "printing/document_print.h"
#include "printing/list_print.h"
#include "printing/printable_grid.h"
#include "printing/settings_window.h"
#include "queries/windows/query_window.h"
#include "forms/rule_messages.h"
#include "rules/field_rules.h"
#include "session/login_context.h"
#include "session/rights.h"

namespace morvantis::documents {

void print_document(forms::DocumentWindow& window, const std::string& signature) {
    session::LoginContext& context = window.context();
    const kinds::DocumentKind& kind = window.document_kind();
    if (!session::check_right(context, kind.print_right)) return;
    if (!context.account_connection) return;
    // The issue cost never reaches the customer's copy; numbers print as numbers.
    std::vector<int> columns;
    std::set<int> numbers;
    auto shown = window.line_layout().shown();
    for (int c = 0; c < window.lines_grid().column_count(); ++c) {
        // Both lists hold grid column numbers, not places on the paper: with the issue cost in
        // column 2 of four, `columns` becomes 0, 1, 3, and a number field in the last column is
        // entered as 3.
        if (kind.issue_cost && c == kind.issue_cost->grid_column) continue;
        columns.push_back(c);
        // The grid may have more columns than the layout shows fields; one past the end is not
        // marked as a number.
        if (c < static_cast<int>(shown.size()) && shown[c]->field_class() == metadata::FieldClass::Number)
            numbers.insert(c);
    }
    printing::ModelPrintableGrid grid(*window.lines_grid().model(), columns, numbers);
    std::vector<printing::HeaderField> header;
    // Hidden fields go along too, marked as not visible, so the list keeps one entry per field.
    for (int i = 0; i < window.field_count(); ++i)
        header.push_back({window.field_caption(i), window.field_text(i), window.field_visible(i)});
    printing::print_document_to_excel(*context.account_connection, context.company_name, kind.print_template, grid,
                                      header, signature, kind.kind, ascii_upper(kind.header_table));
}

void open_document_settings(forms::DocumentWindow& window) {
    printing::open_settings_window(window.context(), window.document_kind().settings_name, &window);
}

void open_line_query(forms::DocumentWindow& window, session::WindowCatalog& catalog, const std::string& lines_table) {
    queries::open_query_window(catalog, &window, lines_table, "1", window.document_title());
}

void open_document_list(forms::DocumentWindow& window, session::WindowCatalog& catalog) {
    forms::open_document_browse(catalog, window, window.document_title(), printing::print_list_to_excel);
}

void tidy_kind_documents(forms::DocumentWindow& window, const TidyDocuments& tidy) {
    session::LoginContext& context = window.context();
    if (!context.account_connection || ui::tell_if_read_only(*context.account_connection)) return;
    try {
        tidy(*context.account_connection, window.document_kind());
    } catch (const std::exception& e) {
        ui::messages().info("数据整理失败,没有做任何改动:\n" + std::string(e.what()));
        return;
    }
    ui::messages().info(forms::kTidyDoneMessage);
    // The tidy may have removed the document on screen (a new one holding
    // only a blank line): the window then shows no document, so that nothing
    // is saved into or added under a header that is gone. A document that
    // stays shows its lines as they now are.
    try {
        // A try of its own: the tidy is already done here, so a failure of this read must not be
        // told as a failed tidy.
        auto number = window.document_number();
        if (!number) return;
        if (forms::document_header_exists(*context.account_connection, window.document_kind(), trim(*number)))
            window.rebind_lines();
        else
            window.open_without_document();
    } catch (const std::exception& e) {
        ui::messages().info("读取单据失败:\n" + std::string(e.what()));
    }
}

bool delete_current_line(forms::DocumentWindow& window, bool saves_without_line) {
    session::LoginContext& context = window.context();
    const kinds::DocumentKind& kind = window.document_kind();
    if (!context.account_connection) return false;
    auto number = window.document_number();
    // The state on screen can be out of date, so the stored one is read when the shown one is not
    // posted. Without a number there is just the shown state to go by.
    if (kinds::is_posted_state(window.text_of_column(kinds::kPostingStateColumn)) ||
        (number && kinds::document_is_posted(*context.account_connection, kind, *number))) {
        ui::messages().info(kPostedNoDeleteMessage);
        return false;
    }
    if (!ui::messages().ask_yes_no(kDeleteLineQuestion)) return false;
    ui::DataControl& lines = window.lines_control();
    ui::Grid& grid = window.lines_grid();
    int row = grid.current_row();
    // Closed lines or a current row of -1 count as no line; the command then goes on only if the
    // caller saves without one.
    bool has_line = lines.is_open() && row >= 0 && row < grid.row_count();
    if (has_line) {
        try {
            // The grid row is used as the position in the recordset, so both must hold the same
            // lines in the same order.
            lines.recordset().move_to(row);
            lines.recordset().delete_current();
        } catch (const db::WriteRefused& refusal) {
            // Posted by another client since the check above.
            ui::messages().info(refusal.what());
            window.rebind_lines();
            return false;
        } catch (const std::exception& e) {
            ui::messages().info("删除失败!\n" + std::string(e.what()));
            return false;
        }
        // Binds the lines again before the rules below run, so that they work on the lines that
        // remain.
        window.rebind_lines();
    } else if (!saves_without_line) {
        return false;
    }
    forms::DocumentBusy busy(window);
    grid.rebind();
    // The rules count columns from 1 while the grid counts from 0: column 0 goes in as 1, with its
    // caption still asked for by 0. They also run when no line was deleted but the caller saves
    // anyway.
    for (int c = 0; c < grid.column_count(); ++c)
        forms::show_rule_outcome(rules::apply_grid_cell_rules(forms::rule_context(context), window, c + 1,
                                                              kind.line_procedure, grid.caption(c).toStdString(),
                                                              rules::masks::kGridLineDeleted),
                                 window);
    return true;
}

}  // namespace morvantis::documents
