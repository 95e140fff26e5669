#pragma once
// The chart of accounts store: the one place that adds, changes and deletes
// accounts in `km_code1` (the opening balances window writes their balance
// columns, opening_balances.h; the ledger closes roll them through the
// functions at the end of this header).
//
// An account is found by its code, trimmed; codes are unique in the table
// (a unique index keeps them so against two clients at once) and stored
// trimmed, like names. A sub-account's code begins with its parent's code,
// and the parent of an account is the account with the longest code that
// is a proper beginning of its code.
//
// A code typed at an add, or changed, is digits only (account_codes.h:
// code_characters_problem); a name typed at an add, or changed, fits its
// column, refused as the list windows refuse a text too long for its column
// ("保存失败,请确认数据的正确性和数据的长度:科目名称:<name>").
//
// Every write runs in one db::Transaction, which joins the caller's when
// there is one. Refusals throw AccountError with the operator's message,
// naming the box the refusal is about, before anything is written; database
// failures throw db::DbError and leave the transaction to roll back.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

// The typed value a refusal is about.
enum class AccountField { Code, Name };

// An account operation refused before it changed anything.
class AccountError : public std::runtime_error {
public:
    explicit AccountError(const std::string& message, AccountField field = AccountField::Code)
        : std::runtime_error(message), field_(field) {}
    AccountField field() const { return field_; }

private:
    AccountField field_;
};

inline constexpr const char* kAccountNameCaption = "科目名称";

// The refusals that protect an account in use.
inline constexpr const char* kDeleteUsedByVouchersMessage = "该科目或其下级科目已有凭证,不能删除!";
inline constexpr const char* kDeleteUsedByTemplatesMessage = "该科目或其下级科目已用于凭证模板,不能删除!";
inline constexpr const char* kDeleteHoldsBalanceMessage = "该科目或其下级科目有余额,不能删除!";
inline constexpr const char* kRecodeWithSubAccountsMessage = "该科目有下级科目,不能修改科目代码!";
inline constexpr const char* kRecodeUsedByVouchersMessage = "该科目已有凭证,不能修改科目代码!";
inline constexpr const char* kRecodeUsedByTemplatesMessage = "该科目已用于凭证模板,不能修改科目代码!";
inline constexpr const char* kAccountMissingMessage = "该科目已不存在!";

// The account classes, as `cclass` stores them.
inline constexpr const char* kAccountClasses[] = {"资产", "负债", "权益", "成本", "损益"};

// The balance side that an added account records (`yefx`).
enum class BalanceSide { Debit, Credit };
const char* balance_side_word(BalanceSide side);  // "借方", "贷方"

struct Account {
    std::int64_t id = 0;
    std::string code;                          // trimmed
    std::optional<std::string> name;           // NULL stays nullopt
    std::optional<int> level;                  // igrade
    std::optional<std::string> account_class;  // cclass
    std::optional<Decimal> limit;              // kmsx
    bool department = false;                   // bmhs
};

// --- Reading -------------------------------------------------------------

// The accounts in code order; with a class, those of the class.
std::vector<Account> read_accounts(db::Connection& connection,
                                   const std::optional<std::string>& account_class = std::nullopt);

// The account of the code (trimmed); nullopt when there is none.
std::optional<Account> find_account(db::Connection& connection, std::string_view code);

// The accounts of `codes` in one read, each found by its code trimmed
// (empty codes and repeats asked once), keyed by account_key: a code the
// chart lacks has no entry.
std::map<std::string, Account> find_accounts(db::Connection& connection, const std::vector<std::string>& codes);
// Its select, for a reader that asks for it ahead (db::Connection::
// prefetch); an empty statement when no code is asked.
db::Connection::BatchStatement find_accounts_read(const std::vector<std::string>& codes);
// A code as find_accounts keys it: trimmed, letters folded, as the chart
// compares codes.
std::string account_key(std::string_view code);
// The name `chart` (as find_accounts reads it) gives the account of `code`,
// trimmed; nullopt when the chart lacks the code or leaves it unnamed. A
// voucher a program makes names its accounts so, keeping the name its maker
// gave only where this is nullopt.
std::optional<std::string> chart_account_name(const std::map<std::string, Account>& chart, std::string_view code);

// The parent of the account of `code`: the stored account whose code is the
// longest proper beginning of it; nullopt for a top-level account.
std::optional<Account> find_parent_account(db::Connection& connection, std::string_view code);

// --- Adding ---------------------------------------------------------------

// What the add dialogs hand over.
struct NewAccount {
    std::string code;                          // as typed
    std::string name;                          // as typed
    BalanceSide side = BalanceSide::Debit;
    std::optional<std::string> account_class;  // the selected class tab; none on 所有类
    std::string limit;                         // the limit box as typed
};

// Adds an account on the level of the account `selected_code` (nullopt: none
// selected, a level-1 account is added against the reference code "000"),
// below the same parent. Returns it as stored. Throws AccountError when the
// code is not digits, breaks the same-level rule or is taken, the name is
// too long, or the selected account is gone.
Account add_same_level_account(db::Connection& connection, const std::optional<std::string>& selected_code,
                               const NewAccount& account);

// Adds a sub-account of the account `parent_code`, one level down. Throws
// AccountError when the parent is gone or on the lowest level, the code is
// not digits, breaks the sub-account rule or is taken, or the name is too
// long.
Account add_sub_account(db::Connection& connection, std::string_view parent_code, const NewAccount& account);

// --- Changing -------------------------------------------------------------

// What the modify dialog hands over.
struct AccountChange {
    std::string code;   // as typed
    std::string name;   // as typed
    std::string limit;  // as typed: a number replaces the limit, anything else keeps it
    bool department = false;
};

// Changes the account `selected_code` and no other row: its code or its
// name (not both), its limit and its department flag. Returns it as stored.
// Throws AccountError when the account is gone, both code and name changed,
// a changed code is not digits, breaks its rule, is taken, or belongs to an
// account with sub-accounts, voucher lines or voucher templates, or a
// changed name is too long.
Account modify_account(db::Connection& connection, std::string_view selected_code, const AccountChange& change);

// --- Deleting -------------------------------------------------------------

// Deletes the account `code` with every sub-account (every account whose
// code begins with it). An empty code deletes nothing. Throws AccountError
// when a code of the subtree is on a voucher line or a voucher template, or
// holds a balance other than 0 in x1 to x6. Returns the accounts deleted.
std::int64_t delete_account(db::Connection& connection, std::string_view code);

// --- The balances the ledger closes roll ----------------------------------
// x3, x4: debit and credit turnover of the year up to this month; x5, x6: up
// to last month; x1, x2: the year's opening debit and credit. A NULL
// balance is read as 0 by every function below. They write what they say
// and nothing else; the close runs them inside its transaction.

// Inside a transaction: keeps other clients' writes of the chart (accounts
// and balances) waiting until the transaction ends; refused at once on a
// database kept read-only (db::require_writable).
void lock_chart_of_accounts(db::Connection& connection);

struct AccountTurnover {
    std::string code;  // the account's code; sums for a code without account change nothing
    Decimal debit;
    Decimal credit;
};

// x3 and x4 of the account of `code`; zeros when there is none.
AccountTurnover read_turnover(db::Connection& connection, std::string_view code);

// Last month's turnover becomes this month's: x5 := x3, x6 := x4 on every
// account (a NULL stays NULL).
void keep_turnover_as_last_month(db::Connection& connection);

// Adds each entry to the account of exactly its code (trimmed):
// x3 := x3 + debit, x4 := x4 + credit.
void add_turnover(db::Connection& connection, const std::vector<AccountTurnover>& additions);

// Opens the new year on every account: x1 := x1 + x3, x2 := x2 + x4, then
// x3 to x6 := 0.
void open_new_year(db::Connection& connection);

// Whether any account holds turnover: x3 to x6 not all 0.
bool holds_turnover(db::Connection& connection);

struct AccountOpening {
    std::string code;  // as stored
    Decimal debit;     // x1
    Decimal credit;    // x2
};

// x1 and x2 of every account.
std::vector<AccountOpening> read_openings(db::Connection& connection);

// Writes each entry's debit and credit to x1 and x2 of the account of
// exactly its code.
void write_openings(db::Connection& connection, const std::vector<AccountOpening>& openings);

}  // namespace morvantis::ledger
