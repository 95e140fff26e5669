#pragma once
// What the developer's command box refuses to run, decided from the words of
// each statement as every reading the engine may make of the text finds them
// (sql_statement_words.h), before anything runs. The box runs free SQL on
// the account set's database, all or nothing, on a connection of its own;
// refused is whatever would end its transaction halfway, outlive it, or reach
// past the account set, and whatever it cannot read well enough to tell:
//
// - Where a statement starts (after opening parentheses, and after a leading
//   WITH clause): control of the transaction or the connection (begin,
//   start, commit, end, rollback, abort, savepoint, release, prepare,
//   attach, detach, set, reset, discard); code blocks (do), whose text is a
//   program the box cannot read; copy, which reads or writes the server's
//   files or programs, and whose STDIN and STDOUT forms the box cannot feed
//   or show either; load (a library from the server's files); import
//   (foreign schemas); grant and revoke without "on" (role memberships,
//   which belong to the whole server).
// - Wherever their words stand: creating, altering or dropping what belongs
//   to the whole server or leads out of the database (databases, roles,
//   users, groups, tablespaces, the server's settings, subscriptions,
//   foreign servers and tables, extensions, languages, event triggers,
//   drop/reassign owned), and grants or comments "on" a database,
//   tablespace, role or setting. Creating functions and procedures in any
//   language, operators, aggregates, casts, conversions, transforms,
//   access methods and text search objects: their bodies run statements
//   built at run time, or they call a function named in quoted text, which
//   the box cannot read. The box has no need of them: the program's own
//   line procedures are made by the metadata editor's build command.
// - Names, wherever they stand and however quoted: the server's own
//   functions and catalogues (pg_...: files, directories, programs, other
//   sessions, the settings of later sessions kept in the catalogues), large
//   objects (lo_..., loread, lowrite: lo_import and lo_export reach the
//   server's files), links to other servers (dblink...), functions that run
//   a query given as text (query_to_xml..., ts_stat, ts_rewrite,
//   crosstab...) or read a table, schema, database or cursor named in
//   quoted text (table_to_xml..., schema_to_xml..., database_to_xml...,
//   cursor_to_xml..., shobj_description, and the extensions' connectby,
//   xpath_table, get_raw_page, bt_page_items, pgrowlocks, pgstattuple...:
//   quoted text may name the server's catalogues), the server's upgrade
//   functions (binary_upgrade_...) and the embedded engine's
//   load_extension and fts3_tokenizer (whose two-argument form installs
//   code at an address the caller gives). A name spelled with Unicode escapes is refused, since
//   its words do not show what it names.
// - The embedded engine's pragmas, wherever the word stands (an explained
//   pragma acts as it is read) and as table-valued functions (pragma_...),
//   save those that only read (table_info, index_list, integrity_check...)
//   or set what ends with the box's connection (query_only): the others
//   reach past it (the heap limits and folders of the whole program) or
//   change the database file for every connection (its journal, locking,
//   pages, header, schema). A pragma named in quoted text is refused as
//   unreadable.
//
// A word in a comment or in quoted text does not count; quoted text is not
// read as a statement: only the code blocks and function bodies above run
// text, and they are refused whole.
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection_string.h"

namespace morvantis::admin {

struct SqlRefusal {
    std::string words;    // as the statement spells them, folded: "commit", "alter system", "pg_read_file"
    std::string message;  // shown after kSqlCommandError
};

// The first refusal of a statement of `text` on any reading `engine` may
// make, or nullopt.
std::optional<SqlRefusal> sql_command_refusal(std::string_view text, db::Engine engine);

// The refused words alone, or "".
std::string refused_sql_word(std::string_view text, db::Engine engine);

}  // namespace morvantis::admin
