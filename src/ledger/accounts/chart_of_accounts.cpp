/*
 * Reads and writes the chart of accounts, the table km_code1. Account reads share one column list
 * and go through accounts_of and account_from. The add, modify and delete functions run their
 * checks and their write inside one transaction and throw AccountError before writing anything
 * when a rule is broken. The balance functions at the end work on x1 and x2 (opening debit and
 * credit), x3 and x4 (turnover) and x5 and x6 (last month's turnover); they open no transaction,
 * so a caller that needs several steps to stand or fall together must open one.
 */
#include "ledger/accounts/chart_of_accounts.h"

#include <algorithm>

#include "common/text.h"
#include "ledger/accounts/account_codes.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/bind_marks.h"
#include "platform/db/column_text.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace chart_detail {

// account_from reads these columns by position, so both must change together. The text ends before
// any condition, for callers to append theirs.
const char* const kAccountColumns = "select ID, CCODE, ccode_name, igrade, cclass, kmsx, bmhs from km_code1";

// The accounts whose code begins with the code bound as the two parameters
// of subtree_params: a plain comparison of the first characters, so no
// character of a code acts as a pattern.
const char* const kSubtreeCondition = "substr(CCODE,1,?)=?";

// The length is counted in characters, as SQL substr counts text; a byte length would cut too far
// into codes with multi-byte characters. For "100" the pair is 3 and "100", which matches "100"
// itself as well as "1001".
db::Params subtree_params(const std::string& code) {
    return {static_cast<std::int64_t>(utf8_length(code)), code};
}

// A null name, class, level or limit stays unset, so callers can tell it from an empty text or a
// zero. The code is trimmed, which lets later comparisons with trimmed input be exact.
Account account_from(const db::Row& row) {
    Account a;
    a.id = row[0].integer().value_or(0);
    a.code = trim(row[1].text());
    if (!row[2].is_null()) a.name = row[2].text();
    if (auto level = row[3].integer()) a.level = static_cast<int>(*level);
    if (!row[4].is_null()) a.account_class = trim(row[4].text());
    a.limit = row[5].decimal();
    a.department = row[6].integer().value_or(0) != 0;
    return a;
}

std::vector<Account> accounts_of(db::Connection& connection, const std::string& sql, const db::Params& params) {
    std::vector<Account> accounts;
    for (auto& row : connection.query(sql, params).rows) accounts.push_back(account_from(row));
    return accounts;
}

bool any_row(db::Connection& connection, const std::string& sql, const db::Params& params) {
    return !connection.query(sql, params).rows.empty();
}

// Another account than `except_id` has the code.
bool code_taken(db::Connection& connection, const std::string& code, std::int64_t except_id = 0) {
    return any_row(connection, "select ID from km_code1 where CCODE=? and ID<>?", {code, except_id});
}

void refuse_code_characters(const std::string& code) {
    if (auto problem = code_characters_problem(code)) throw AccountError(*problem);
}

// A name longer than its column keeps, refused as the list windows refuse
// a text too long for its column.
void refuse_long_name(db::Connection& connection, const std::string& name) {
    const db::TableDef table = db::require_table_def(connection, "km_code1");
    if (!db::text_fits_column(db::require_column_def(table, "ccode_name"), name))
        throw AccountError(db::FieldWriteFailure(kAccountNameCaption, name).what(), AccountField::Name);
}

// A missing level or one below 1 counts as 1, and one above 5 as 5, so an account stored with
// level 7 can take no sub-accounts.
int level_of(const Account& account) { return std::clamp(account.level.value_or(1), 1, kMaxAccountLevel); }

// Checks nothing itself: the callers must have tested the code, its place, its uniqueness and the
// name's length. A limit that is not a plain number is stored as 0.
Account insert_account(db::Connection& connection, const NewAccount& account, const std::string& code, int level) {
    const std::string name = trim(account.name);
    const Decimal limit = typed_limit(account.limit).value_or(Decimal());
    std::vector<std::pair<std::string, db::Value>> values = {
        {"CCODE", code},
        {"ccode_name", name},
        {"igrade", level},
        {"yefx", balance_side_word(account.side)},
        {"bmhs", 0},
        {"kmsx", limit},
    };
    // Without a class the column is left out of the insert, and the account will not show under a
    // class filter unless the table supplies a value.
    if (account.account_class) values.emplace_back("cclass", *account.account_class);
    for (const char* column : {"x1", "x2", "x3", "x4", "x5", "x6", "x7"}) values.emplace_back(column, Decimal());
    // Built from the values just written, with the new row's ID, to spare a second read.
    Account stored;
    stored.id = connection.insert_row("km_code1", values);
    stored.code = code;
    stored.name = name;
    stored.level = level;
    stored.account_class = account.account_class;
    stored.limit = limit;
    return stored;
}

}  // namespace chart_detail

using namespace chart_detail;

const char* balance_side_word(BalanceSide side) { return side == BalanceSide::Debit ? "借方" : "贷方"; }

// The order by CCODE is a requirement of build_account_nodes, which hangs each row under the last
// node of the level above.
std::vector<Account> read_accounts(db::Connection& connection, const std::optional<std::string>& account_class) {
    if (account_class)
        return accounts_of(connection, std::string(kAccountColumns) + " where cclass=? order by CCODE",
                           {*account_class});
    return accounts_of(connection, std::string(kAccountColumns) + " order by CCODE", {});
}

// Should a code stand twice, the row with the lowest ID is taken, as in find_accounts.
std::optional<Account> find_account(db::Connection& connection, std::string_view code) {
    const std::string trimmed = trim(code);
    if (trimmed.empty()) return std::nullopt;
    auto found = accounts_of(connection, std::string(kAccountColumns) + " where CCODE=? order by ID", {trimmed});
    if (found.empty()) return std::nullopt;
    return found.front();
}

// The key of the maps that find_accounts returns; lookups must go through it too, or a code with
// blanks or capital letters would miss its entry.
std::string account_key(std::string_view code) { return ascii_lower(trim(code)); }

// An unknown account, a null name and a blank name all give nullopt, so a returned name is never
// empty. `chart` must be keyed by account_key.
std::optional<std::string> chart_account_name(const std::map<std::string, Account>& chart, std::string_view code) {
    auto account = chart.find(account_key(code));
    if (account == chart.end() || !account->second.name) return std::nullopt;
    std::string name = trim(*account->second.name);
    if (name.empty()) return std::nullopt;
    return name;
}

// Blank codes are dropped and codes with the same key are asked once, in the spelling met first:
// "1001", " 1001" and "" bind a single parameter. With nothing left to ask, the statement's SQL is
// empty, which the caller must test before running it.
db::Connection::BatchStatement find_accounts_read(const std::vector<std::string>& codes) {
    std::map<std::string, std::string> asked;  // key -> code as bound
    for (auto& code : codes)
        if (std::string trimmed = trim(code); !trimmed.empty()) asked.emplace(account_key(trimmed), trimmed);
    if (asked.empty()) return {};
    db::Params params;
    for (auto& [key, code] : asked) params.emplace_back(code);
    // The first entered of an account's rows, should a code stand twice.
    return {std::string(kAccountColumns) + " where CCODE in (" + db::bind_marks(params.size()) + ") order by ID",
            std::move(params)};
}

std::map<std::string, Account> find_accounts(db::Connection& connection, const std::vector<std::string>& codes) {
    std::map<std::string, Account> accounts;
    const db::Connection::BatchStatement read = find_accounts_read(codes);
    if (read.sql.empty()) return accounts;
    // emplace keeps the entry already there, so with rows in ID order the lowest ID wins. The key
    // is worked out before the account's contents are moved, since std::move alone moves nothing.
    for (Account& account : accounts_of(connection, read.sql, read.params))
        accounts.emplace(account_key(account.code), std::move(account));
    return accounts;
}

// The parent is the longest stored code that is a proper beginning of this one, whatever the
// stored levels say. For "100101" with "100" and "1001" in the chart, it is "1001".
std::optional<Account> find_parent_account(db::Connection& connection, std::string_view code) {
    const std::string trimmed = trim(code);
    // The proper beginnings of the code, cut at character boundaries.
    db::Params beginnings;
    // A byte of the form 10xxxxxx continues a UTF-8 character, so no cut is made before it. A code
    // of one character has no beginnings and therefore no parent.
    for (std::size_t end = 1; end < trimmed.size(); ++end)
        if ((static_cast<unsigned char>(trimmed[end]) & 0xC0) != 0x80) beginnings.emplace_back(trimmed.substr(0, end));
    if (beginnings.empty()) return std::nullopt;
    const std::string where = " where CCODE in (" + db::bind_marks(beginnings.size()) + ")";
    std::optional<Account> parent;
    for (auto& account : accounts_of(connection, std::string(kAccountColumns) + where, beginnings)) {
        // Tests the stored code again byte by byte, since the database may compare texts more
        // loosely than that and the code was trimmed after reading.
        if (account.code.size() >= trimmed.size() || !code_begins_with(trimmed, account.code)) continue;
        if (!parent || account.code.size() > parent->code.size()) parent = account;
    }
    return parent;
}

// The selected account supplies the reference, the level and, below the top, the parent. With
// "1001" on level 2 under "100" selected, "1002" is accepted and "1012" is refused. Without a
// selection the reference "000" makes the new code three characters long on level 1.
Account add_same_level_account(db::Connection& connection, const std::optional<std::string>& selected_code,
                               const NewAccount& account) {
    db::require_writable(connection);
    const std::string code = trim(account.code);
    refuse_code_characters(code);
    db::Transaction transaction(connection);
    std::string reference = kTopLevelReferenceCode;
    std::optional<std::string> parent_code;
    int level = 1;
    if (selected_code) {
        auto selected = find_account(connection, *selected_code);
        if (!selected) throw AccountError(kAccountMissingMessage);
        reference = selected->code;
        level = level_of(*selected);
        // When no parent is found, parent_code stays unset and the prefix rule is not applied.
        if (level > 1)
            if (auto parent = find_parent_account(connection, selected->code)) parent_code = parent->code;
    }
    if (auto problem = same_level_code_problem(reference, code, parent_code)) throw AccountError(*problem);
    if (code_taken(connection, code)) throw AccountError(kCodeTakenMessage);
    refuse_long_name(connection, trim(account.name));
    Account stored = insert_account(connection, account, code, level);
    transaction.commit();
    return stored;
}

// The new account's level comes from the parent, not from the code's length. It cannot pass 5,
// because sub_account_code_problem refuses a parent already on level 5.
Account add_sub_account(db::Connection& connection, std::string_view parent_code, const NewAccount& account) {
    db::require_writable(connection);
    const std::string code = trim(account.code);
    db::Transaction transaction(connection);
    auto parent = find_account(connection, parent_code);
    if (!parent) throw AccountError(kAccountMissingMessage);
    const int parent_level = level_of(*parent);
    refuse_code_characters(code);
    if (auto problem = sub_account_code_problem(parent->code, parent_level, code)) throw AccountError(*problem);
    if (code_taken(connection, code)) throw AccountError(kCodeTakenMessage);
    refuse_long_name(connection, trim(account.name));
    Account stored = insert_account(connection, account, code, parent_level + 1);
    transaction.commit();
    return stored;
}

// Code and name may not both change in one call, but the limit and the department flag may change
// along with either. The checks on sub-accounts, vouchers and templates run only for a changed
// code; they refuse the change rather than carry it into other tables.
Account modify_account(db::Connection& connection, std::string_view selected_code, const AccountChange& change) {
    const std::string code = trim(change.code), name = trim(change.name);
    db::Transaction transaction(connection);
    // Comes before the usage checks, because a voucher entered under the old code between a check
    // and the update would name an account that is gone.
    lock_voucher_tables(connection);
    auto account = find_account(connection, selected_code);
    if (!account) throw AccountError(kAccountMissingMessage);
    const bool code_changed = code != account->code;
    const bool name_changed = name != trim(account->name.value_or(""));
    if (code_changed && name_changed) throw AccountError(kBothChangedMessage);
    if (name_changed) refuse_long_name(connection, name);
    if (code_changed) {
        refuse_code_characters(code);
        std::optional<std::string> parent_code;
        if (level_of(*account) > 1)
            if (auto parent = find_parent_account(connection, account->code)) parent_code = parent->code;
        if (auto problem = changed_code_problem(account->code, code, parent_code)) throw AccountError(*problem);
        if (code_taken(connection, code, account->id)) throw AccountError(kCodeTakenMessage);
        // The account's own row matches its own prefix, so its ID is excluded. Any other match is
        // a sub-account: recoding "1001" to "1002" would leave "100101" outside its parent.
        auto params = subtree_params(account->code);
        params.push_back(account->id);
        if (any_row(connection, std::string("select ID from km_code1 where ") + kSubtreeCondition + " and ID<>?",
                    params))
            throw AccountError(kRecodeWithSubAccountsMessage);
        // The exact code is enough here, as the check above has ruled out sub-accounts.
        if (any_row(connection, "select j0 from jzpz2 where km_code=? limit 1", {account->code}))
            throw AccountError(kRecodeUsedByVouchersMessage);
        if (any_row(connection, "select ID from jzpzgs where jf=? or df=? limit 1", {account->code, account->code}))
            throw AccountError(kRecodeUsedByTemplatesMessage);
    }
    // An empty or unreadable limit box keeps the stored limit, even a null one; typing 0 is what
    // sets it to zero.
    db::Value limit = account->limit ? db::Value(*account->limit) : db::Value();
    if (auto typed = typed_limit(change.limit)) limit = *typed;
    connection.execute("update km_code1 set CCODE=?, ccode_name=?, kmsx=?, bmhs=? where ID=?",
                       {code, name, limit, change.department ? 1 : 0, account->id});
    transaction.commit();
    // Brings the copy read earlier up to date with the row, so the caller gets the new state
    // without another query.
    account->code = code;
    account->name = name;
    account->limit = limit.decimal();
    account->department = change.department;
    return *account;
}

// Deletes the account together with its sub-accounts and returns the number of rows removed. The
// checks cover the same subtree as the delete, so one sub-account in use keeps the whole branch.
std::int64_t delete_account(db::Connection& connection, std::string_view code) {
    const std::string trimmed = trim(code);
    // An empty prefix has length 0 and would match every code, so without this return the delete
    // would reach the whole chart.
    if (trimmed.empty()) return 0;
    const auto params = subtree_params(trimmed);
    const std::string subtree = std::string("select CCODE from km_code1 where ") + kSubtreeCondition;
    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    if (any_row(connection, "select j0 from jzpz2 where km_code in (" + subtree + ") limit 1", params))
        throw AccountError(kDeleteUsedByVouchersMessage);
    // The subtree condition stands twice in the next query, so its pair of parameters is bound
    // twice: for "100", the values 3, "100", 3, "100".
    auto twice = params;
    twice.insert(twice.end(), params.begin(), params.end());
    if (any_row(connection,
                "select ID from jzpzgs where jf in (" + subtree + ") or df in (" + subtree + ") limit 1", twice))
        throw AccountError(kDeleteUsedByTemplatesMessage);
    // Each column is tested by itself and nulls count as 0. An opening debit of 50 beside an
    // opening credit of 50 still refuses the deletion, though the two would balance.
    if (any_row(connection,
                std::string("select ID from km_code1 where ") + kSubtreeCondition +
                    " and (coalesce(x1,0)<>0 or coalesce(x2,0)<>0 or coalesce(x3,0)<>0 or coalesce(x4,0)<>0"
                    " or coalesce(x5,0)<>0 or coalesce(x6,0)<>0) limit 1",
                params))
        throw AccountError(kDeleteHoldsBalanceMessage);
    std::int64_t deleted = connection.execute(std::string("delete from km_code1 where ") + kSubtreeCondition, params);
    transaction.commit();
    return deleted;
}

void lock_chart_of_accounts(db::Connection& connection) {
    db::require_writable(connection);
    connection.lock_table_for_update("km_code1");
}

// An unknown code gives zero turnover, not an error; the returned code is the trimmed one.
AccountTurnover read_turnover(db::Connection& connection, std::string_view code) {
    AccountTurnover turnover{trim(code), Decimal(), Decimal()};
    auto result = connection.query("select x3, x4 from km_code1 where CCODE=?", {turnover.code});
    if (!result.rows.empty()) {
        turnover.debit = result.rows[0][0].decimal().value_or(Decimal());
        turnover.credit = result.rows[0][1].decimal().value_or(Decimal());
    }
    return turnover;
}

// Overwrites x5 and x6 and leaves x3 and x4 as they are, so it must run before the next month's
// amounts are added to them.
void keep_turnover_as_last_month(db::Connection& connection) { connection.execute("update km_code1 set x5=x3, x6=x4"); }

// Adds to what is stored, so passing the same list twice counts it twice, and negative amounts
// take turnover back. A code without a row changes nothing and raises no error here.
void add_turnover(db::Connection& connection, const std::vector<AccountTurnover>& additions) {
    std::vector<db::Params> rows;
    rows.reserve(additions.size());
    for (const AccountTurnover& a : additions) rows.push_back({a.debit, a.credit, trim(a.code)});
    connection.execute_many("update km_code1 set x3=coalesce(x3,0)+?, x4=coalesce(x4,0)+? where CCODE=?", rows);
}

// The openings are assigned before the turnover is cleared, which keeps the sums right even where
// a database evaluates assignments from left to right. An x1 of 100 and an x3 of 25 become 125 and
// 0. Debit and credit are carried separately, not netted.
void open_new_year(db::Connection& connection) {
    connection.execute(
        "update km_code1 set x1=coalesce(x1,0)+coalesce(x3,0), x2=coalesce(x2,0)+coalesce(x4,0), "
        "x3=0, x4=0, x5=0, x6=0");
}

// A null amount makes its comparison unknown rather than true, so it counts as no turnover.
// Opening balances are not looked at.
bool holds_turnover(db::Connection& connection) {
    return !connection.query("select 1 from km_code1 where x3<>0 or x4<>0 or x5<>0 or x6<>0 limit 1").rows.empty();
}

// The codes are returned untrimmed, unlike those of account_from, so that write_openings finds the
// same rows again by the exact stored text.
std::vector<AccountOpening> read_openings(db::Connection& connection) {
    std::vector<AccountOpening> openings;
    for (auto& row : connection.query("select CCODE, x1, x2 from km_code1 where CCODE is not null").rows)
        openings.push_back({row[0].text(), row[1].decimal().value_or(Decimal()), row[2].decimal().value_or(Decimal())});
    return openings;
}

// Replaces the openings instead of adding to them; accounts not in the list keep theirs.
void write_openings(db::Connection& connection, const std::vector<AccountOpening>& openings) {
    std::vector<db::Params> rows;
    rows.reserve(openings.size());
    for (const AccountOpening& o : openings) rows.push_back({o.debit, o.credit, o.code});
    connection.execute_many("update km_code1 set x1=?, x2=? where CCODE=?", rows);
}

}  // namespace morvantis::ledger
