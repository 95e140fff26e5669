#pragma once
// A window of the document role: a header of slots (caption `Label1(i)`,
// value `Text1(i)`, lookup button `Command1(i)`), the header data control
// `Adodc2` whose current record is the document on screen, the lines data
// control `Adodc1` bound to the kind's line procedure for that document, and
// the lines grid `vsgrid1`. The shared windows of the document framework (the
// goods pickers, the pull list, the browse window) and the document
// operations reach a document window through this interface.
//
// The header fields are the rule host's fields: setting a field's text runs
// the window's change handling (its header formula step) before it returns.
// The operations read a header value by the header table column the field
// shows, never by its caption: a caption is the operator's to rename.
// lines() is the lines recordset positioned on the grid's current line.
#include <optional>
#include <string>

#include "kinds/document_kind.h"
#include "forms/form_roles.h"
#include "rules/rule_host.h"

class QWidget;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
}  // namespace morvantis::ui

namespace morvantis::forms {

// The header table column of the document number, in every kind's header.
inline constexpr const char* kNumberColumn = "dh";

class DocumentForm : public FieldArrays, public rules::RuleHost {
public:
    virtual const kinds::DocumentKind& document_kind() const = 0;
    virtual session::LoginContext& context() = 0;
    virtual QWidget* widget() = 0;

    // `Adodc2`: the header record of the document on screen.
    virtual ui::DataControl& header_control() = 0;
    // `Adodc1`: the lines of that document, through the line procedure.
    virtual ui::DataControl& lines_control() = 0;
    // `vsgrid1`: the lines grid; grid column c (from 1) shows line field c - 1.
    virtual ui::Grid& lines_grid() = 0;

    // The number `dh` of the header record on screen, as stored; nullopt
    // when the window shows no document.
    virtual std::optional<std::string> document_number() = 0;
    // Shows another document: binds both data controls to `number`, lays
    // out and fills the header, runs the read-only rule on every header
    // field; busy() is set meanwhile and cleared on every path.
    virtual void load_document(const std::string& number) = 0;
    // The header field that shows header table column `column` (letter case
    // ignored), -1 when none shows it.
    virtual int slot_of_column(const std::string& column) const = 0;
    // That field's text as shown, "" when no field shows the column.
    std::string text_of_column(const std::string& column) const;

    // Points the lines at the document on screen again and shows them.
    virtual void rebind_lines() = 0;
    // The lines read again after the connection's next transaction (a save)
    // are asked for with its commit (db::Connection::prefetch_after_commit):
    // on the server rebind_lines then costs no round trip of its own.
    virtual void reread_lines_with_commit() {}
    // The header and the lines read again after the connection's next
    // transaction (a posting) asked for with its commit: on the server
    // load_document of the document on screen then costs no round trip of
    // its own.
    virtual void reread_document_with_commit() {}
    // Whether the document on screen is stored as this window's last save
    // left it and nothing was typed or written since, by anyone; false
    // where the form cannot tell.
    virtual bool stored_unchanged() { return false; }
    // Shows the lines again as the lines recordset holds them (after a line
    // was written through lines()).
    virtual void refresh_lines() = 0;

    // Set while an operation rewrites the document on screen (see
    // DocumentBusy): the grid's edit handlers stay silent meanwhile.
    bool busy() const { return busy_; }
    void set_busy(bool busy) { busy_ = busy; }

    // Whether a save of the document tells "保存成功!" once it stored it.
    // Cleared by a command that saves before its own work while the window
    // shows nothing that is not stored yet (TellsSaved below).
    bool tells_saved() const { return tells_saved_; }
    // Whether a save leaves out its store when the document is stored
    // unchanged (stored_unchanged): set by a command that saves before its
    // own work (StoresOnlyChanges below); the save's checks and messages
    // run all the same.
    bool stores_only_changes() const { return stores_only_changes_; }

private:
    friend class TellsSaved;
    friend class StoresOnlyChanges;
    bool busy_ = false;
    bool tells_saved_ = true;
    bool stores_only_changes_ = false;
};

// While it lives, a save of `form` stores only a document changed since
// the window's last save.
class StoresOnlyChanges {
public:
    explicit StoresOnlyChanges(DocumentForm& form) : form_(form), before_(form.stores_only_changes_) {
        form.stores_only_changes_ = true;
    }
    ~StoresOnlyChanges() { form_.stores_only_changes_ = before_; }
    StoresOnlyChanges(const StoresOnlyChanges&) = delete;
    StoresOnlyChanges& operator=(const StoresOnlyChanges&) = delete;

private:
    DocumentForm& form_;
    bool before_;
};

// While it lives, a save of `form` tells "保存成功!" only when `tell`.
class TellsSaved {
public:
    TellsSaved(DocumentForm& form, bool tell) : form_(form), before_(form.tells_saved_) { form.tells_saved_ = tell; }
    ~TellsSaved() { form_.tells_saved_ = before_; }
    TellsSaved(const TellsSaved&) = delete;
    TellsSaved& operator=(const TellsSaved&) = delete;

private:
    DocumentForm& form_;
    bool before_;
};

// The kind's row-marker width on the form's lines grid (a kind without one
// leaves the grid as it draws it); after every binding of the lines.
void apply_row_markers(DocumentForm& form);

}  // namespace morvantis::forms
