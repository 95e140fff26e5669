#pragma once
// The table definitions a session of the server engine keeps, and the guard
// that makes sure of them with a held begin.
//
// Each definition is kept with the signature of the catalogue rows it was
// built from: the identity and row version (`xmin`) of the table's row in
// pg_class, of each of its columns' rows in pg_attribute, of its comments in
// pg_description (where the lengths of text columns are noted) and of each
// of its indexes' rows in pg_index and pg_class. The server gives every row
// a change writes (an added column, a length noted anew, an index made or
// dropped, a table dropped and made again, whoever changes it and by
// whatever path) a new version, and a table made again a new identity; what
// it changes in place (the sizes and counts its maintenance keeps) a
// definition does not hold. So a kept definition whose signature is still
// the catalogue's is the definition the catalogue gives.
//
// Making sure of one costs one statement (read): the signature alone when it
// is the kept one's, else the whole definition. The guard checks the
// signatures of several kept definitions in one statement that fails, and
// stops what follows it in its pipeline, when one is no longer the
// catalogue's.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/connection.h"

namespace morvantis::db::pg {

// The check, held with begin(tables)'s begin, of the kept definitions the
// transaction's first statements are built on: for each table whether its
// kept signature is still the catalogue's; a division by zero when one is
// not. Its parameters plain values, its text one for each number of tables:
// the server keeps a plan of it rather than plan it anew each time.
class DefinitionsGuard {
public:
    bool empty() const { return tables_.empty(); }
    bool covers(const std::string& table) const;
    // Adds `table` (a lower-case name) with its kept `signature`.
    void add(const std::string& table, const std::string& signature);
    // The statement, in the common dialect, and its parameters.
    std::string sql() const;
    const Params& params() const { return params_; }
    // The tables it checks, in the order added.
    const std::vector<std::string>& tables() const { return tables_; }
    // Whether `sql` is a guard's: its failure means a definition changed.
    static bool is_guard(std::string_view sql);

private:
    std::vector<std::string> tables_;
    Params params_;
};

// The catalogue's definitions by lower-case table name, kept for the
// session; a table that is not there is not kept. Those made sure of in
// the current transaction are noted as such.
class KeptDefinitions {
public:
    // Runs a read (a select) and hands back its rows.
    using Query = std::function<ResultSet(const Connection::BatchStatement&)>;

    // The kept definition of `table` (a lower-case name); null when none is.
    std::shared_ptr<const TableDef> kept(const std::string& table) const;
    // The signature of the kept definition of `table`; null when none is kept.
    const std::string* signature(const std::string& table) const;

    // Whether `table` was made sure of in the current transaction.
    bool made_sure_of(const std::string& table) const { return made_sure_.count(table) != 0; }
    void note_made_sure_of(const std::string& table) { made_sure_.insert(table); }
    // A transaction begins or ends: nothing is made sure of any longer.
    void new_transaction() { made_sure_.clear(); }

    // Outside a transaction, on a session that keeps rows between window
    // openings (Connection::make_sure_of_kept): whether `table` was made
    // sure of since the last opening, which makes sure of every kept
    // definition again with one read (opening_check) sent with the next
    // round trip.
    bool made_sure_since_opening(const std::string& table) const { return since_opening_.count(table) != 0; }
    void note_made_sure_since_opening(const std::string& table) { since_opening_.insert(table); }
    // A window opens: nothing is made sure of since; the read that makes
    // sure of every kept definition (the names of those whose signature is
    // no longer the catalogue's), and the tables it covers in `tables`;
    // nullopt when nothing is kept.
    std::optional<Connection::BatchStatement> opening_check(std::vector<std::string>& tables);
    // Its answer: the tables it names are forgotten, the others made sure of.
    void take_opening_check(const std::vector<std::string>& tables, const ResultSet& changed);

    // The statement that makes sure of the definition of `table` (a
    // lower-case name): its second parameter the kept signature, if any.
    Connection::BatchStatement read(const std::string& table) const;
    // What the rows of read(table), sent with the signature `sent`, tell of
    // `table`, kept from now on; null when there is no such table. A
    // definition forgotten since the read was built is read whole through
    // `query`.
    std::shared_ptr<const TableDef> take(const std::string& table, const Value& sent, const ResultSet& rows,
                                         const Query& query);
    // Made sure of now, through `query`: read and take.
    std::shared_ptr<const TableDef> read_now(const std::string& table, const Query& query);

    // The name of the kept table whose catalogue identity is `oid` and its
    // columns' names by number (attnum), for the origins of a result's
    // columns; false when none is kept.
    bool names_of(unsigned oid, std::string& name, std::map<int, std::string>& columns) const;

    // Forgets the definitions of `tables` (a guard of them failed).
    void forget(const std::vector<std::string>& tables);
    // Forgets every definition (a schema change, a new session, a stale plan).
    void forget_all();

private:
    struct Kept {
        std::shared_ptr<const TableDef> def;
        std::string signature;
        std::vector<int> numbers;  // each column's number in the catalogue, as def's columns
    };
    std::unordered_map<std::string, Kept> kept_;
    std::unordered_set<std::string> made_sure_;
    std::unordered_set<std::string> since_opening_;
};

}  // namespace morvantis::db::pg
