#include "platform/db/postgresql/postgresql_kept_definitions.h"

#include <algorithm>

namespace morvantis::db::pg {
namespace {

// The column type of a stored column: its server type and modifier, whether
// it is the identity, and the type noted in its comment (the text length or
// the date kept as text).
ColumnType column_type_of(const std::string& type, int modifier, bool identity, const std::string& note) {
    auto noted = ColumnType::parse(note);
    if (identity) return ColumnType::identity();
    if (type == "int2" || type == "int4" || type == "int8" || type == "bool") return ColumnType::integer();
    if (type == "numeric") {
        if (modifier >= 4) return ColumnType::decimal(((modifier - 4) >> 16) & 0xffff, (modifier - 4) & 0xffff);
        return ColumnType::decimal(18, 0);
    }
    if (type == "float4" || type == "float8") return ColumnType::decimal(28, 6);
    if (type == "citext") return noted && noted->kind == ColumnType::Kind::Text ? *noted : ColumnType::text();
    if (type == "varchar" || type == "bpchar") return ColumnType::text(modifier >= 4 ? modifier - 4 : 0);
    if (type == "date" || type == "timestamp" || type == "timestamptz") return ColumnType::date();
    if (type == "text" && noted && noted->kind == ColumnType::Kind::Date) return ColumnType::date();
    return ColumnType::text();
}

// The pg_class row of the table `name` (the value of that SQL expression:
// a name in lower case) of the current schema, as tables() finds it: the
// name in lower case, as this system makes every table, through the
// catalogue's index; else the last by name whose name matches without
// regard to ASCII letter case, which only a table made otherwise costs the
// scan of the whole catalogue for.
std::string table_row(const std::string& name) {
    const std::string found = "from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                              "where n.nspname = current_schema() and c.relkind in ('r', 'p') and ";
    return "(select c.oid, c.relname, c.xmin " + found + "c.relname = cast(" + name + " as name) union all (" +
           "select c.oid, c.relname, c.xmin " + found + "not exists (select 1 " + found +
           "c.relname = cast(" + name + " as name)) and translate(c.relname, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
           "'abcdefghijklmnopqrstuvwxyz') = " + name + " order by c.relname desc limit 1))";
}

// The signature (postgresql_kept_definitions.h) of the table whose pg_class
// row is `t` (with its oid and xmin), each catalogue row read by the table's
// own index.
std::string signature_of(const std::string& t) {
    return t + ".oid::text || '.' || " + t + ".xmin::text "
           "|| ';' || coalesce((select string_agg(a.attnum::text || '.' || a.xmin::text, ',' order by a.attnum) "
           "from pg_attribute a where a.attrelid = " + t + ".oid and a.attnum > 0), '') "
           "|| ';' || coalesce((select string_agg(d.objsubid::text || '.' || d.xmin::text, ',' order by d.objsubid) "
           "from pg_description d where d.objoid = " + t + ".oid and d.classoid = 'pg_class'::regclass), '') "
           "|| ';' || coalesce((select string_agg(x.indexrelid::text || '.' || x.xmin::text || '.' || i.xmin::text, "
           "',' order by x.indexrelid) from pg_index x join pg_class i on i.oid = x.indexrelid "
           "where x.indrelid = " + t + ".oid), '')";
}

// One statement, one round trip: the table `?` (a name in lower case,
// table_row) with the signature of its definition; then, unless that
// signature is the second parameter (the kept definition's), its columns in
// order and its indexes except the primary key (the identity's) and the
// partial and expression indexes, which a TableDef cannot describe; an
// index's columns in key order, included non-key columns left out. The
// columns' notes are joined, not asked for one by one. (Read whole for
// every table a posting touched, this read was once the largest part of the
// posting's time on the server; its signature alone costs a small part of
// that.)
const std::string& table_def_sql() {
    static const std::string sql =
        "with k as (select cast(? as text) as name, cast(? as text) as kept), "
        "s as (select t.oid, t.relname, " + signature_of("t") + " as signature "
        "from k cross join lateral " + table_row("k.name") + " as t), "
        "r as (select s.oid, s.relname from s, k where s.signature is distinct from k.kept) "
        "select 0 as part, s.relname as name, 0::bigint as position, null::name as attname, null::name as typname, "
        "null::int4 as atttypmod, null::text as attidentity, s.signature as note, null::bool as is_unique from s "
        "union all "
        "select 1, r.relname, a.attnum::bigint, a.attname, ty.typname, a.atttypmod, a.attidentity::text, "
        "d.description, null from r join pg_attribute a on a.attrelid = r.oid "
        "join pg_type ty on ty.oid = a.atttypid "
        "left join pg_description d on d.objoid = a.attrelid and d.classoid = 'pg_class'::regclass "
        "and d.objsubid = a.attnum where a.attnum > 0 and not a.attisdropped "
        "union all "
        "select 2, i.relname, k.position, a.attname, null, null, null, null, x.indisunique "
        "from r join pg_index x on x.indrelid = r.oid join pg_class i on i.oid = x.indexrelid "
        "cross join lateral unnest(x.indkey::int2[]) with ordinality as k(attnum, position) "
        "left join pg_attribute a on a.attrelid = r.oid and a.attnum = k.attnum "
        "where not x.indisprimary and x.indpred is null and x.indexprs is null and k.position <= x.indnkeyatts "
        "order by part, name, position";
    return sql;
}

// The guard's text begins so, whatever the number of tables it checks.
constexpr std::string_view kDefinitionsGuardHead = "select 1 / cast(every(coalesce(s.signature, '') = k.kept) ";

// Where the first row of table_def_sql() holds the signature.
constexpr std::size_t kSignatureColumn = 7;

// The definition the rows of table_def_sql() describe; null when there are
// none. Each column's number goes into `numbers`.
std::shared_ptr<const TableDef> table_def_from(const ResultSet& rows, std::vector<int>& numbers) {
    numbers.clear();
    if (rows.rows.empty()) return nullptr;
    TableDef def;
    for (auto& row : rows.rows) {
        const std::int64_t part = row[0].integer().value_or(0);
        if (part == 0) {
            def.name = row[1].text();  // row[kSignatureColumn]: the signature
        } else if (part == 1) {
            numbers.push_back(static_cast<int>(row[2].integer().value_or(0)));
            def.columns.push_back({row[3].text(), column_type_of(row[4].text(),
                                                                  static_cast<int>(row[5].integer().value_or(-1)),
                                                                  !row[6].text().empty(), row[7].text())});
        } else {
            std::string name = row[1].text();
            if (def.indexes.empty() || def.indexes.back().name != name)
                def.indexes.push_back({name, {}, row[8].integer().value_or(0) != 0});
            def.indexes.back().columns.push_back(row[3].text());
        }
    }
    return std::make_shared<const TableDef>(std::move(def));
}

}  // namespace

bool DefinitionsGuard::covers(const std::string& table) const {
    return std::find(tables_.begin(), tables_.end(), table) != tables_.end();
}

void DefinitionsGuard::add(const std::string& table, const std::string& signature) {
    tables_.push_back(table);
    params_.emplace_back(table);
    params_.emplace_back(signature);
}

std::string DefinitionsGuard::sql() const {
    // A row of two parameters a table: the name in lower case, the kept signature.
    std::string rows;
    for (std::size_t i = 0; i < tables_.size(); ++i)
        rows += std::string(i ? ", " : "") + "(cast(? as text), cast(? as text))";
    return std::string(kDefinitionsGuardHead) + "as integer) from (values " + rows +
           ") as k(name, kept) left join lateral (select " + signature_of("t") + " as signature from " +
           table_row("k.name") + " as t) s on true";
}

namespace {

// The names of `tables` (value rows of name and kept signature, `rows` of
// them) whose signature is no longer the catalogue's.
std::string changed_definitions_sql(std::size_t tables) {
    std::string rows;
    for (std::size_t i = 0; i < tables; ++i) rows += std::string(i ? ", " : "") + "(cast(? as text), cast(? as text))";
    return "select k.name from (values " + rows + ") as k(name, kept) left join lateral (select " +
           signature_of("t") + " as signature from " + table_row("k.name") +
           " as t) s on true where coalesce(s.signature, '') <> k.kept";
}

}  // namespace

bool DefinitionsGuard::is_guard(std::string_view sql) {
    return sql.substr(0, kDefinitionsGuardHead.size()) == kDefinitionsGuardHead;
}

std::shared_ptr<const TableDef> KeptDefinitions::kept(const std::string& table) const {
    auto kept = kept_.find(table);
    return kept == kept_.end() ? nullptr : kept->second.def;
}

const std::string* KeptDefinitions::signature(const std::string& table) const {
    auto kept = kept_.find(table);
    return kept == kept_.end() ? nullptr : &kept->second.signature;
}

Connection::BatchStatement KeptDefinitions::read(const std::string& table) const {
    const std::string* kept = signature(table);
    return {table_def_sql(), {table, kept ? Value(*kept) : Value()}};
}

std::shared_ptr<const TableDef> KeptDefinitions::take(const std::string& table, const Value& sent,
                                                      const ResultSet& rows, const Query& query) {
    if (rows.rows.empty()) {
        kept_.erase(table);
        return nullptr;
    }
    std::string signature = rows.rows.front()[kSignatureColumn].text();
    if (!sent.is_null() && sent.text() == signature) {
        // The signature alone: the kept definition is the catalogue's.
        auto kept = kept_.find(table);
        if (kept != kept_.end() && kept->second.signature == signature) return kept->second.def;
        return read_now(table, query);  // forgotten meanwhile: read whole
    }
    std::vector<int> numbers;
    auto def = table_def_from(rows, numbers);
    kept_[table] = {def, std::move(signature), std::move(numbers)};
    return def;
}

std::shared_ptr<const TableDef> KeptDefinitions::read_now(const std::string& table, const Query& query) {
    const Connection::BatchStatement statement = read(table);
    return take(table, statement.params[1], query(statement), query);
}

bool KeptDefinitions::names_of(unsigned oid, std::string& name, std::map<int, std::string>& columns) const {
    // The signature begins with the table's identity: "<oid>.<xmin>;...".
    const std::string prefix = std::to_string(oid) + ".";
    for (const auto& [table, kept] : kept_) {
        if (!kept.def || kept.signature.compare(0, prefix.size(), prefix) != 0) continue;
        if (kept.numbers.size() != kept.def->columns.size()) return false;
        name = kept.def->name;
        columns.clear();
        for (std::size_t i = 0; i < kept.numbers.size(); ++i) columns[kept.numbers[i]] = kept.def->columns[i].name;
        return true;
    }
    return false;
}

std::optional<Connection::BatchStatement> KeptDefinitions::opening_check(std::vector<std::string>& tables) {
    since_opening_.clear();
    tables.clear();
    if (kept_.empty()) return std::nullopt;
    Connection::BatchStatement check;
    for (const auto& [table, kept] : kept_) {
        tables.push_back(table);
        check.params.emplace_back(table);
        check.params.emplace_back(kept.signature);
    }
    check.sql = changed_definitions_sql(tables.size());
    return check;
}

void KeptDefinitions::take_opening_check(const std::vector<std::string>& tables, const ResultSet& changed) {
    std::unordered_set<std::string> names;
    for (const Row& row : changed.rows)
        if (!row.empty()) names.insert(row[0].text());
    for (const std::string& table : tables) {
        if (names.count(table)) {
            kept_.erase(table);
            since_opening_.erase(table);
        } else if (kept_.count(table)) {
            since_opening_.insert(table);
        }
    }
}

void KeptDefinitions::forget(const std::vector<std::string>& tables) {
    for (const std::string& table : tables) {
        kept_.erase(table);
        since_opening_.erase(table);
    }
}

void KeptDefinitions::forget_all() {
    kept_.clear();
    made_sure_.clear();
    since_opening_.clear();
}

}  // namespace morvantis::db::pg
