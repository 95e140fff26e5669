#pragma once
// The commands every business document window has beside its own save and
// posting: the print, the settings, the query of the kind's lines, the
// browse list, the tidy and the line delete. The trade and the internal
// document windows run them on themselves.
#include <functional>
#include <string>

namespace morvantis::db {
class Connection;
}
namespace morvantis::kinds {
struct DocumentKind;
}
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::forms {
class DocumentWindow;
}
namespace morvantis::documents {

// After the kind's print right: the document on the window into the kind's
// template, the header fields and the lines as shown (the issue cost a
// kind keeps left out), with `signature` as its footer line.
void print_document(forms::DocumentWindow& window, const std::string& signature);
// The kind's print and entry settings, modal.
void open_document_settings(forms::DocumentWindow& window);
// The query window over `lines_table`, its result in the result window.
void open_line_query(forms::DocumentWindow& window, session::WindowCatalog& catalog, const std::string& lines_table);
// The browse list of the kind's documents; a pick loads into the window.
void open_document_list(forms::DocumentWindow& window, session::WindowCatalog& catalog);
// The tidy of the kind's documents and numbers (`tidy`, one transaction),
// told when done; the window then shows no document when the tidy removed
// the one it showed.
using TidyDocuments = std::function<void(db::Connection&, const kinds::DocumentKind&)>;
void tidy_kind_documents(forms::DocumentWindow& window, const TidyDocuments& tidy);
// The line delete up to the save: refuses a posted document
// ("该单据已入帐,不能删除！"), asks "确定要删除吗？", deletes the current line
// and puts the column totals of the lines into the header. True when the
// window's save is to follow: after a deleted line, and also without a line
// to delete when `saves_without_line`.
bool delete_current_line(forms::DocumentWindow& window, bool saves_without_line);

}  // namespace morvantis::documents
