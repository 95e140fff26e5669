#pragma once
// An open connection to one database of the system, on either engine.
//
// User values always travel as bound parameters ("?" placeholders in the
// common dialect); names of tables and columns that come from metadata go
// through quote_identifier or a catalogue check first.
//
// Statements are prepared once per SQL text and kept per connection, on both
// engines, so a text that runs again (with other parameters) is only bound
// and run: write a statement's text the same way each time, with its values
// as parameters, never spelled into the text.
//
// A kept statement that meets a table another client has changed since is
// prepared again: the embedded engine does so itself; the server engine,
// where the change alters what the statement's rows are made of (a
// column's type changed in place), runs it again, prepared anew, where
// nothing of its transaction had run (a statement outside a transaction,
// in the transaction of its own that a write outside one takes, or among
// the first statements of a transaction whose begin was held to go with
// them, below), and otherwise throws DefinitionsChanged (errors.h): the
// transaction can only roll back, and the caller may begin it again.
//
// Set-based work (a document's writes in a few statements rather than a
// statement per line) has three tools here, on both engines:
// - execute_many: one statement for many parameter rows in one round trip;
// - insert_rows: many rows in multi-row "insert ... values (...),(...)" (a
//   single-row insert a row where round trips are cheap);
// - typed_parameter with values_rows: a "(values (...),(...))" list of
//   parameter rows to join or update from, e.g.
//     update spdamx set xysl = xysl + v.column3 from (values (?,?,?),...) as v
//     where spdamx.xh = v.column1 and spdamx.ck = v.column2
//   (the columns of a values list are column1, column2... on both engines).
//
// Decimals written to numeric(p,s) columns are checked against what the
// column keeps (column_range.h): a value that does not fit fails the
// statement with DbError(OutOfRange) naming the table and column, and the
// statement changes nothing.
//
// The writers' lock. Every write to a database takes the shared side of one
// lock of that database; an operation that backs tables up and then clears
// them (the period closes) takes its exclusive side, so that no other
// client's write falls between its backup and its clearing:
// - a transaction takes the shared side as it begins (the server engine: a
//   transaction-level advisory lock, taken with the begin in one round trip;
//   the embedded engine: a shared lock on the file "<database file>-writers",
//   taken before the engine's own write lock), and keeps it to its end;
// - a statement that writes outside a transaction takes it for itself (the
//   server engine runs it in a transaction of its own; the embedded engine
//   holds the file lock around it); reads take nothing;
// - while another connection holds the exclusive side, a write waits up to
//   writers_wait() and is then refused with DbError(Busy)
//   kWritersLockedOutMessage, before it changed anything;
// - lock_out_other_writers() takes the exclusive side for its holder: it
//   waits for the writes under way elsewhere to end, then keeps every other
//   connection's writes out until the lockout goes, while this connection's
//   own writes go on. A process that ends (or is killed) lets go of both
//   sides: the server ends the session's locks, the system the file's.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/connection_string.h"
#include "platform/db/errors.h"
#include "platform/db/result.h"
#include "platform/db/table_def.h"
#include "platform/db/typed_row.h"

namespace morvantis::db {

// What a write is refused with while another connection locks writers out.
inline constexpr const char* kWritersLockedOutMessage = "正在进行期末结转，请稍后再试。";

// A database kept read-only. An archive of a closed period is a copy that
// goes when its client leaves it: a change written into it would be
// reported and then lost. Once a database is kept read-only
// (Connection::keep_read_only), the connection that kept it so and every
// connection opened to it from then on, this process's or another's (a data
// control's own, the command box's), refuse each statement that would
// change it with ReadOnlyRefused (errors.h), before the statement changed
// anything. The engines decide what writes, so no form of a statement gets
// past (a data-modifying WITH, a function, a lock for update, a definition):
// the embedded engine asks each prepared statement whether it writes the
// database file, the server runs every transaction of such a database
// read-only (its default for every session, set on the database).
// What leaves the books as they are, the tables a report, statistic or
// query fills to show its result and the usage log, writes while a
// WorkTableWrites of the connection lives.

// How long a write waits while another connection locks writers out, for
// the whole process (3 seconds; tests shorten it).
std::chrono::milliseconds writers_wait();
void set_writers_wait(std::chrono::milliseconds wait);

// The exclusive side of the writers' lock, held until it goes. The
// connection that took it must outlive it.
class WritersLockout {
public:
    virtual ~WritersLockout() = default;
};

class Connection {
public:
    virtual ~Connection() = default;

    virtual Engine engine() const = 0;
    // Whether a statement costs the engine's work alone, with no round trip
    // to a server: then many single-row statements, each prepared once and
    // bound per row, cost less than one statement over a list of rows (see
    // row_updates.h). True on the embedded engine.
    virtual bool round_trips_are_cheap() const { return false; }
    const std::string& database() const { return database_; }
    const std::string& connection_string() const { return connection_string_; }

    // One statement; returns the number of rows changed.
    virtual std::int64_t execute(std::string_view sql, const Params& params = {}) = 0;
    virtual ResultSet query(std::string_view sql, const Params& params = {}) = 0;
    // The same select, each row handed to `each` as it is read and not kept
    // (the row may be moved from; the handler runs no statement on this
    // connection): a whole table read in one statement,
    // so as one consistent read, without holding all of it in memory at
    // once. `columns` are the result's columns. The embedded engine reads
    // row by row; the server engine streams a select without parameters
    // through its bulk copy ("copy (select ...) to stdout"), one with
    // parameters a row at a time.
    using RowHandler = std::function<void(const std::vector<ResultColumn>& columns, Row& row)>;
    virtual void query_each(std::string_view sql, const Params& params, const RowHandler& each);
    // The same select, each row handed to `each` as a TypedRow: its columns
    // read by position straight from the engine's result, no Row built
    // (typed_row.h). For reads of many rows that go at once into fields of
    // the reader's own. The embedded engine reads row by row from its
    // statement; the server engine reads the result whole first, as query
    // does, so it is for reads of a bounded group of rows.
    virtual void query_typed(std::string_view sql, const Params& params, const TypedRowHandler& each);
    // Several statements separated by ";" with no parameters (schema and seed text).
    virtual void execute_script(std::string_view sql) = 0;
    // Inserts one row and returns the identity `ID` it was given.
    virtual std::int64_t insert_row(std::string_view table,
                                    const std::vector<std::pair<std::string, Value>>& values) = 0;

    // Runs one statement once for each row of parameters, in order, with the
    // statement prepared once; returns the rows changed in all. The server
    // engine sends every row in one round trip (libpq's pipeline mode); the
    // embedded engine binds and runs its cached statement in a loop.
    // All or nothing: it runs inside the caller's transaction, or in one of
    // its own when there is none. When a row fails, the error is thrown as
    // for execute (DbError: OutOfRange, Statement, Busy, Connection...), the
    // transaction is rolled back (a caller's transaction can then only roll
    // back: its commit throws), and the connection stays usable.
    std::int64_t execute_many(std::string_view sql, const std::vector<Params>& rows);

    // Runs different statements in order, as one unit and in one round trip
    // on the server engine (a document's ledger rows, balance updates and
    // state change together), as execute_many does. Returns the rows each
    // statement changed, in order. Statements that change the schema are
    // refused (DbError(Invalid)): run those through execute.
    struct BatchStatement {
        std::string sql;
        Params params;
    };
    std::vector<std::int64_t> execute_batch(const std::vector<BatchStatement>& statements);
    // The same statements, inside the caller's transaction, where their
    // counts are not wanted: the server engine holds them back and sends
    // them with the next statement that waits for an answer, or with the
    // commit (one round trip for a writer's last writes and its commit);
    // elsewhere they run now. A failure is thrown by that later statement or
    // commit (the transaction rolls back all the same). Outside a
    // transaction they run now.
    virtual void defer_batch(std::vector<BatchStatement> statements) { execute_batch(statements); }
    // Several selects, their results in order: on the server engine in one
    // round trip (outside a transaction as one consistent unit of their
    // own), on the embedded engine one after another.
    virtual std::vector<ResultSet> query_batch(const std::vector<BatchStatement>& statements);

    // A read whose answer can wait for the connection's next round trip
    // (a check of rows kept from before, whose answer is wanted before they
    // are used again): on the server engine it is held and sent at the head
    // of the next round trip, whatever statement goes next, inside a
    // transaction or not, and `answer` gets its rows when they come (before
    // that statement's call returns); a round trip that failed before it
    // ran, or a transaction rolled back before anything was sent, keeps it
    // for the next one. Elsewhere it runs now. `answer` runs no statement on
    // this connection and throws nothing.
    using ReadAnswer = std::function<void(const ResultSet& rows)>;
    virtual void read_with_next(BatchStatement read, ReadAnswer answer);
    // Sends what the connection holds (see defer_batch, read_with_next) in
    // a round trip of its own, now; nothing when it holds nothing.
    virtual void send_held() {}
    // A select the caller is about to run, asked for ahead so that it goes
    // with the next round trip (a write just before it, or another read):
    // on the server it is held as read_with_next holds it, and its rows
    // answer the same select with the same parameters (query) until the
    // connection's next round trip or a write held for it. Elsewhere
    // nothing: it runs when it is asked.
    virtual void prefetch(BatchStatement read) {}
    // The same to go with the commit of the connection's next transaction
    // (after it, so that it reads what the transaction wrote), for a caller
    // that reads again what a service it calls writes; dropped when that
    // transaction rolls back. Elsewhere nothing.
    virtual void prefetch_after_commit(BatchStatement read) {}

    // Inside a transaction: a check the transaction's writes depend on,
    // which needs no answer of its own: `count` is a select of one number,
    // the rows that allow the writes (read under the lock it takes, a
    // locking_select of the guarded rows). Zero refuses: CheckRefused is
    // thrown (on the server engine by the statement that sends it, the next
    // one that waits for an answer, or the commit, with nothing after it
    // run; elsewhere now) and the transaction can only roll back. For a
    // writer that sends its guard, its writes and its commit in one round
    // trip, and on a refusal asks again its own way for the reason.
    virtual void hold_check(BatchStatement count);

    // Commits the transaction with `statements` run first (checked and run
    // as execute_batch runs them): on the server engine in one round trip
    // with whatever is held. Returns the rows each statement changed. Nested
    // in a caller's transaction they run now and the commit is the inner
    // one's.
    std::vector<std::int64_t> commit_with(const std::vector<BatchStatement>& statements);
    // The same for statements that return rows (an insert ... returning),
    // their rows in order.
    std::vector<ResultSet> commit_with_rows(const std::vector<BatchStatement>& statements);

    // A select whose one row changes whenever a row of `table` (of those
    // `condition`, " where ...", picks, its values in `params`) is written,
    // inserted or deleted, by any client, and whenever the table is made
    // anew: the server engine sums the rows' versions; the embedded engine
    // answers for the whole database (the changes other connections
    // committed, this one's own, its schema), so that it also changes for
    // other writes. For a session that keeps rows it reads often, or tells
    // whether a document is still as it saved it. An empty statement where
    // the connection cannot tell (one that only wraps another): nothing is
    // to be kept then.
    virtual BatchStatement rows_mark(std::string_view table, std::string_view condition = {},
                                     const Params& params = {}) const {
        return {};
    }

    // Inserts `rows` (each one value per column of `columns`, moved from)
    // into `table`: where round trips are cheap (the embedded engine) a
    // single-row insert a row, prepared once; else multi-row inserts,
    // "insert into T (a,b) values (?,?),(?,?)..." in as few statements as the
    // engines' parameter limits allow, each of a few fixed sizes so that
    // their texts stay prepared. All or nothing, as
    // execute_many. Returns the number of rows inserted. Identities are
    // given as for insert_row; to know them, select the rows back by a key of
    // their own (a document number).
    std::int64_t insert_rows(std::string_view table, const std::vector<std::string>& columns, std::vector<Row> rows);
    // The statements insert_rows runs (checked alike), appended to a batch
    // that travels with the writer's other statements.
    void append_inserts(std::string_view table, const std::vector<std::string>& columns, std::vector<Row> rows,
                        std::vector<BatchStatement>& statements) const;

    // Loads the rows `next` gives into `table`, for loads of many rows (a
    // backup file's tables, a table rebuilt or copied from another
    // database): `next` fills `row` with the next row (one value per column
    // of `columns`; it may be moved from) and returns true, or returns false
    // after the last; it runs no statement on this connection. Each engine
    // loads them its fastest way: the embedded engine through insert_rows,
    // a few thousand rows at a time; the server engine streams them through
    // one "copy ... from stdin" (its bulk load), holding a few rows at a
    // time. Values are stored and checked as insert_rows stores and checks
    // them (the same errors), identities given alike. All or nothing, as
    // execute_many; an exception thrown by `next` loads nothing and reaches
    // the caller. Returns the number of rows loaded.
    using RowSource = std::function<bool(Row& row)>;
    virtual std::int64_t load_rows(std::string_view table, const std::vector<std::string>& columns,
                                   const RowSource& next);

    // The first column of the first row, or null when there is no row.
    Value scalar(std::string_view sql, const Params& params = {});

    // Transactions nest: only the outermost begin and commit reach the
    // engine; a rollback at any depth rolls the whole transaction back.
    void begin();
    // The same, with the definitions of `tables` at hand for the rest of the
    // transaction, as preload_table_defs gives them, at no round trip of
    // their own. On the server engine, the outermost begin: when the
    // connection keeps them all from earlier transactions, nothing waits for
    // the begin; it goes with the transaction's first statements, and so do
    // the writers' share (while another connection locks writers out, they
    // are all sent again, up to writers_wait(), as a begin waits) and a check
    // that the kept definitions are still the catalogue's. Should one have
    // changed (by any client), none of those statements runs: the one that
    // sent them throws DefinitionsChanged, the transaction can only roll
    // back, and the caller begins again, on definitions read anew and
    // statements prepared anew (none prepared before is used again). Else the
    // begin reads or checks them in its own round trip, and throws nothing of
    // the kind. For a caller that can begin again.
    void begin(const std::vector<std::string>& tables);
    void commit();
    void rollback();
    bool in_transaction() const { return depth_ > 0; }

    // Takes the exclusive side of the writers' lock (see above), outside a
    // transaction: waits up to `wait` for the writes under way on other
    // connections to end; null when they did not. A connection that only
    // wraps another (a test's) locks nothing itself.
    virtual std::unique_ptr<WritersLockout> lock_out_other_writers(std::chrono::milliseconds wait);
    // Whether this connection keeps other writers out now: from
    // lock_out_other_writers until its lockout goes, and no longer once the
    // session that held it was lost (the server let go of its locks then).
    bool locks_out_other_writers() const { return locks_out_writers_; }

    // Inside a transaction: keeps other writers of the table waiting until
    // this transaction ends, so a read-then-write of it (a counter row that
    // may have to be made first) cannot interleave with another client's.
    // The embedded engine already serialises every writer from the
    // transaction's start; the server engine locks the table.
    virtual void lock_table_for_update(std::string_view table) {}
    // Inside a transaction: keeps every other connection that locks the
    // same `name` here waiting until this transaction ends, so that the
    // writers that agree on a name (the owner of some tables and every
    // writer through it) run one after another. Unlike a table lock it
    // keeps no one else waiting: neither the server's own upkeep of the
    // tables (its vacuum, which a table lock held under steady writing
    // would keep stopping) nor a statement that writes the tables without
    // taking it; such a writer's rows are kept by row locks
    // (locking_select). The embedded engine already serialises every
    // writer from the transaction's start; the server engine takes a
    // transaction-level advisory lock keyed by the name, held for the next
    // round trip as a table lock is.
    virtual void lock_named_section(std::string_view name) {}
    // Inside a transaction: the same for the rows of `table` that
    // `condition` (" where ...", its values in `params`) selects, so that
    // writers of other rows go on. The embedded engine again needs nothing;
    // the server engine locks the rows ("for update").
    virtual void lock_rows_for_update(std::string_view table, std::string_view condition, const Params& params) {}
    // Inside a transaction: `select` (of the rows of one table) made to lock
    // the rows it reads as lock_rows_for_update locks them, so that a guard
    // is taken and read in one statement: the server engine reads them "for
    // update"; the embedded engine, which needs no row locks, as it is.
    virtual std::string locking_select(std::string_view select) const { return std::string(select); }
    // Inside a transaction: keeps every other client off the table, readers
    // too, until this transaction ends, as dropping it does; for a
    // transaction that reads a table (its definition, its rows) and then
    // drops it and makes it again, so that no other client's write falls
    // between the read and the drop. The embedded engine already keeps
    // every other writer out from the transaction's start (its readers go
    // on reading the table as it was); the server engine locks the table
    // "in access exclusive mode", taken before anything after it runs.
    virtual void lock_table_for_replacing(std::string_view table) {}

    // Keeps room on every page of each of `tables` for later versions of its
    // rows, for tables whose rows are rewritten in place soon after they
    // were written (a document's header and lines when it is posted, the
    // stock balances at every movement). The server engine writes a row's
    // new version beside the old one on its page when there is room, without
    // a new entry in every index of the table, which costs several times
    // more; it fills the new pages of such a table half, and its full pages
    // stay as they are. Once per
    // table: a table that keeps room already is left alone, one this role
    // may not change (not its owner) too, as the room is only about speed.
    // Outside a transaction. The embedded engine rewrites a page whole
    // anyway and needs nothing.
    virtual void keep_room_for_rewrites(const std::vector<std::string>& tables) {}

    // Keeps the database read-only from now on, for every connection to it
    // (see above); nothing undoes it. Outside a transaction.
    // A connection that only wraps another (a test's) keeps nothing itself.
    virtual void keep_read_only() {}
    // Whether the database is kept read-only.
    virtual bool read_only() const { return false; }

    // Rows read over and over that the session keeps (the field layouts, a
    // small table's rows: kept_rows.h), each kept by a layer above as its
    // own: one object per `owner` (the address of something of that
    // layer's, unique to it); null until it keeps one. A connection keeps
    // them once a window made sure of them (make_sure_of_kept), and each
    // window's opening makes sure of them again, each with a read sent with
    // the next round trip (read_with_next) that tells whether its rows
    // changed since they were read.
    class Kept {
    public:
        virtual ~Kept() = default;
        // Asks, with the connection's next round trip, whether the rows
        // kept are still what the database holds; forgets them if not.
        virtual void make_sure(Connection& connection) = 0;
    };
    Kept* kept(const void* owner) const;
    void keep(const void* owner, std::unique_ptr<Kept> kept);
    // A window opens: whatever is kept is made sure of, and from now on the
    // connection keeps what is read through its keepers.
    void make_sure_of_kept();
    // Whether the connection keeps rows (a window made sure of them).
    bool keeps_rows() const { return keeps_rows_; }

    // Catalogue.
    virtual std::vector<std::string> tables() = 0;
    bool has_table(std::string_view name);
    // A table's definition is the catalogue's as of the transaction it is
    // asked for in (as of the moment, outside one): a change of the table by
    // any client (a rebuild, the metadata editor, the SQL box, a restore)
    // committed before that transaction began is in it. Outside a
    // transaction, on a connection that keeps rows (a window made sure of
    // them, make_sure_of_kept), it is the catalogue's as of the last
    // window's opening or later: each opening makes sure of every kept
    // definition with one read sent with the next round trip, as it does of
    // the kept rows; this connection's own changes are in it at once. Both engines keep
    // definitions for the session and make sure of them rather than read
    // them again: the embedded engine by its schema version, the server
    // engine by the catalogue rows they were built from (postgresql_connection.h).
    virtual std::optional<TableDef> table_def(std::string_view table) = 0;
    // The same definition without a copy: the one the connection keeps of
    // the catalogue, unchanged for as long as it is held (a schema change
    // makes the connection read a new one), null when there is no such
    // table. For what reads a table's columns with every document.
    virtual std::shared_ptr<const TableDef> shared_table_def(std::string_view table) {
        auto def = table_def(table);
        return def ? std::make_shared<const TableDef>(std::move(*def)) : nullptr;
    }
    // Inside a transaction: makes sure of the definitions of `tables` at
    // once, ahead of shared_table_def asking for them one by one (on the
    // server engine one round trip for all of them, none for those already
    // made sure of in this transaction). begin(tables) does it with the begin.
    // Outside one, on a connection that keeps rows: asks ahead for those not
    // made sure of since the last window's opening, to go with the next
    // round trip (prefetch).
    virtual void preload_table_defs(const std::vector<std::string>& tables) {}

    // Dialect helpers: the only places where the two engines differ.
    virtual std::string create_table_sql(const TableDef& table) const = 0;
    virtual std::string quote_identifier(std::string_view name) const = 0;
    // A column alias a person reads (a caption, a heading, a brand), quoted
    // so that the result's column is named exactly so, letter case and all,
    // whatever its length: select "pp" as <quote_alias("TCL")> gives a column
    // named "TCL" on both engines. A select that refers to such a column
    // (an outer select over it) names it through quote_alias too. Unlike
    // quote_identifier, which names tables and columns as the catalogue
    // keeps them.
    virtual std::string quote_alias(std::string_view name) const;
    // A "?" placeholder whose value the engine reads as `type` where nothing
    // else tells it: in a values list, or in a select list. The server engine
    // reads a bare parameter there as plain text (which neither adds to a
    // number nor compares without letter case), so it casts: "cast(? as
    // numeric)", "cast(? as citext)"; the embedded engine needs no cast.
    virtual std::string typed_parameter(const ColumnType& type) const = 0;
    // `expression` (a number) as a decimal column of `type` would keep it,
    // for a select that stands in for a stored column: rounded to the
    // column's scale and read back as the column's values are. A value the
    // column could not keep fails the statement as storing it would (the
    // embedded engine names `table` and `column`).
    virtual std::string decimal_expression(std::string_view expression, const ColumnType& type,
                                           std::string_view table, std::string_view column) const = 0;
    // After rows were inserted with explicit `ID`s, the next generated `ID`
    // continues after the largest.
    virtual void reset_identity(std::string_view table) = 0;
    // Creates the table, then its indexes, in one transaction.
    void create_table(const TableDef& table);
    // Creates the indexes of `table` on the existing table of that name (after
    // its rows were loaded, which is faster than keeping them up to date row
    // by row). An index's name is IndexDef::name_on the table.
    void create_indexes(const TableDef& table);
    void create_index(std::string_view table, const IndexDef& index);
    std::string create_index_sql(std::string_view table, const IndexDef& index) const;
    void drop_table(std::string_view table);

protected:
    friend class WorkTableWrites;
    // Whether a statement that writes is refused now: the database is kept
    // read-only and no WorkTableWrites lives.
    bool writes_refused() const { return work_table_writes_ == 0 && read_only(); }
    // A WorkTableWrites began; an engine may let the transaction it holds
    // unsent write.
    virtual void work_table_writes_began() {}
    int work_table_writes() const { return work_table_writes_; }

    // The table alone; an engine may add what its columns need beyond the
    // DDL (the embedded engine rounds decimals to their column's scale on write).
    virtual void create_bare_table(const TableDef& table) { execute(create_table_sql(table)); }

    // "insert into T (a,b) values (?,?)" for the named values, which are
    // appended to `params`; "default values" when there are none.
    std::string insert_sql(std::string_view table, const std::vector<std::pair<std::string, Value>>& values,
                           Params& params) const;

    // Caches keyed by SQL text are searched by the text as given, uncopied.
    struct SqlTextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    // One statement of a batch: its text and its parameters.
    struct BatchItem {
        std::string_view sql;
        const Params* params;
    };
    using BatchItems = std::function<BatchItem(std::size_t)>;
    // Runs items 0..count-1 in order inside the open transaction; returns the
    // rows each changed; throws on the first that fails.
    virtual std::vector<std::int64_t> run_batch(std::size_t count, const BatchItems& item) = 0;

    virtual void engine_begin() = 0;
    virtual void engine_commit() = 0;
    virtual void engine_rollback() = 0;
    // A window opens (make_sure_of_kept): what the engine keeps of the
    // catalogue for use outside a transaction is made sure of again.
    virtual void make_sure_of_kept_definitions() {}
    // commit_with's outermost commit with its statements; the engine may
    // send them together.
    virtual std::vector<std::int64_t> engine_commit_with(const std::vector<BatchStatement>& statements);
    virtual std::vector<ResultSet> engine_commit_with_rows(const std::vector<BatchStatement>& statements);
    // Begins a transaction that holds the shared side of the writers' lock;
    // false, with no transaction open, while another connection locks
    // writers out. An engine may make sure of the definitions of `tables`
    // with it (preload_table_defs); begin() asks preload_table_defs for them
    // after it all the same.
    virtual bool engine_begin_writer(const std::vector<std::string>& tables) {
        engine_begin();
        return true;
    }
    // `work` (which returns a value) in a transaction, nested in the
    // caller's or of its own: all or nothing. In one of its own, a statement
    // of it that met a changed table (DefinitionsChanged) had nothing of the
    // caller's before it: the whole runs again, once, its statements
    // prepared anew.
    template <typename Work>
    auto in_own_transaction(const Work& work) -> decltype(work());
    // Calls `attempt` until it gets the shared side of the writers' lock,
    // for up to writers_wait(), `before_retry` before each call after the
    // first; then throws DbError(Busy) kWritersLockedOutMessage.
    static void await_writers_share(const std::function<bool()>& attempt,
                                    const std::function<void()>& before_retry = {});

    std::string database_;
    std::string connection_string_;
    bool locks_out_writers_ = false;

private:
    int depth_ = 0;
    bool rollback_only_ = false;
    int work_table_writes_ = 0;
    std::vector<std::pair<const void*, std::unique_ptr<Kept>>> kept_;
    bool keeps_rows_ = false;
};


// The writes of a report, statistic or query into the tables it fills to
// show its result, and of the usage log, which leave the books as they are:
// a database kept read-only takes them while this lives. Taken outside a
// transaction, around the whole work (on the server a transaction that began
// before it stays read-only). Elsewhere it changes nothing.
class WorkTableWrites {
public:
    explicit WorkTableWrites(Connection& connection) : connection_(connection) {
        if (connection_.work_table_writes_++ == 0) connection_.work_table_writes_began();
    }
    ~WorkTableWrites() { --connection_.work_table_writes_; }
    WorkTableWrites(const WorkTableWrites&) = delete;
    WorkTableWrites& operator=(const WorkTableWrites&) = delete;

private:
    Connection& connection_;
};

// What a command that is about to change the books calls first, before its
// own guards read anything and before a window asks a question or the
// access code: on a database kept read-only it throws ReadOnlyRefused at
// once. So the refusal is the first and only thing said, and the same on
// both engines whatever a guard would find (the server refuses a guard's
// locking read in a read-only transaction, where the embedded engine would
// read on and give the guard's own refusal). The writers of the stock
// book, the vouchers and the chart take it with the book's lock.
void require_writable(const Connection& connection);

// The catalogue's definition of a table (name trimmed, letter case ignored);
// throws DbError(NotFound) "表<name>不存在" when there is none.
TableDef require_table_def(Connection& connection, std::string_view table);
// The same, shared with the connection's catalogue (shared_table_def).
std::shared_ptr<const TableDef> require_shared_table_def(Connection& connection, std::string_view table);
// A column of the table (name trimmed, letter case ignored); throws
// DbError(NotFound) "字段<column>不是表<table>的列" when there is none.
const ColumnDef& require_column_def(const TableDef& table, std::string_view column);

// "(values (p1,p2),(p1,p2)...)" with `rows` rows of the placeholders
// `row` (such as typed_parameter gives, or "?"), for a select, join or
// update from a list of parameter rows in one statement.
std::string values_rows(int rows, const std::vector<std::string>& row);

// The server engine's array literal of `values` ("{"a","b"}", each element
// quoted), bound as one parameter of "x = any(cast(? as citext[]))": one
// statement text for any number of values, and the server plans with the
// values themselves, so that a few keys find their rows through an index
// even in a small table. The embedded engine has no arrays.
std::string array_parameter(const std::vector<std::string>& values);

// Opens a connection from the system's connection text; throws DbError
// (Kind::Connection) when the database cannot be reached.
std::unique_ptr<Connection> open_connection(std::string_view connection_string);

// Commits on commit(), rolls back when it goes out of scope otherwise.
class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) { connection_.begin(); }
    // With the definitions of `tables` at hand (Connection::begin(tables)).
    Transaction(Connection& connection, const std::vector<std::string>& tables) : connection_(connection) {
        connection_.begin(tables);
    }
    ~Transaction() {
        if (!done_) {
            try {
                connection_.rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        done_ = true;
        connection_.commit();
    }
    // Connection::commit_with, commit_with_rows.
    std::vector<std::int64_t> commit_with(const std::vector<Connection::BatchStatement>& statements) {
        done_ = true;
        return connection_.commit_with(statements);
    }
    std::vector<ResultSet> commit_with_rows(const std::vector<Connection::BatchStatement>& statements) {
        done_ = true;
        return connection_.commit_with_rows(statements);
    }
    void rollback() {
        done_ = true;
        connection_.rollback();
    }

private:
    Connection& connection_;
    bool done_ = false;
};

template <typename Work>
auto Connection::in_own_transaction(const Work& work) -> decltype(work()) {
    for (bool again = false;; again = true) {
        const bool own = !in_transaction();
        try {
            Transaction transaction(*this);
            auto result = work();
            transaction.commit();
            return result;
        } catch (const DefinitionsChanged&) {
            if (again || !own) throw;
        }
    }
}

}  // namespace morvantis::db
