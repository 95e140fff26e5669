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
#include <memory>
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

    // Forgets the definitions of `tables` (a guard of them failed).
    void forget(const std::vector<std::string>& tables);
    // Forgets every definition (a schema change, a new session, a stale plan).
    void forget_all();

private:
    struct Kept {
        std::shared_ptr<const TableDef> def;
        std::string signature;
    };
    std::unordered_map<std::string, Kept> kept_;
    std::unordered_set<std::string> made_sure_;
};

}  // namespace morvantis::db::pg
