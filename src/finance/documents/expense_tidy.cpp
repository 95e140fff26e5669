/*
 * Cleans up one expense kind in three steps that depend on their order: a header counts as empty
 * once its blank lines are gone, and the counters are rebuilt from the headers left. Table names
 * are quoted into the SQL, while the voucher state is bound as a parameter.
 */
#include "finance/documents/expense_tidy.h"

#include <string>

#include "forms/records/document_header.h"
#include "forms/records/document_lines.h"
#include "forms/records/document_numbering.h"
#include "kinds/document_kind.h"
#include "platform/db/connection.h"

namespace morvantis::finance {

void tidy_expense_documents(db::Connection& connection, const kinds::DocumentKind& kind) {
    const std::string lines = connection.quote_identifier(kind.lines_table);
    const std::string headers = connection.quote_identifier(kind.header_table);
    const std::string voucher_made = "trim(" + headers + ".PZZT) = ?";
    const db::Params made{std::string(forms::kVoucherMadeState)};
    db::Transaction transaction(connection);
    const std::string blank = forms::blank_line_condition(kind, kind.rules.blank_lines_on_tidy);
    // An empty condition would give "where ()", which is no valid SQL, so the step is skipped.
    if (!blank.empty())
        connection.execute("delete from " + lines + " where (" + blank + ") and not exists (select 1 from " +
                               headers + " where " + headers + ".dh = " + lines + ".dh and " + voucher_made + ")",
                           made);
    // In SQL "not (null = ?)" is null, not true; without the separate null test, empty documents
    // with a null PZZT would stay.
    connection.execute("delete from " + headers + " where not exists (select 1 from " + lines + " where " + lines +
                           ".dh = " + headers + ".dh) and (" + headers + ".PZZT is null or not " + voucher_made +
                           ")",
                       made);
    forms::rebuild_document_counters(connection, kind);
    transaction.commit();
}

}  // namespace morvantis::finance
