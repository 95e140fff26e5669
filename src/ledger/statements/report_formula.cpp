#include "ledger/statements/report_formula.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>
#include <utility>

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::ledger::statements {

namespace {

// The built-in item Yn takes column n and, where its partner column (the
// other side of the same balance) is negative, takes that away too.
constexpr std::size_t kFormulaPartnerColumn[6] = {1, 0, 3, 2, 5, 4};

// A formula's characters, each a whole UTF-8 sequence, so that the
// character counts of the grammar are characters, not bytes.
std::vector<std::string_view> formula_characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min(length, text.size() - at);
        out.push_back(text.substr(at, length));
        at += length;
    }
    return out;
}

bool formula_is_digit(std::string_view c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

// "科目代码：" + code + "的公式项目" + item + why ("除数为零！").
std::string formula_account_fault_message(std::string_view code, std::string_view item, std::string_view why) {
    return "科目代码：" + std::string(code) + "的公式项目" + std::string(item) + std::string(why);
}

std::string formula_item_key(std::string_view item) { return ascii_upper(trim(item)); }

// Codes of the accounts a K term names all lie in [code, successor): the
// code is digits, so raising its last character bounds the prefix.
std::string formula_code_successor(std::string code) {
    code.back() = static_cast<char>(code.back() + 1);
    return code;
}

}  // namespace

// One item over the chart: each account's value and running sums of them,
// and the accounts whose value could not be worked out.
struct FormulaItemColumn {
    struct Fault {
        std::size_t position;
        std::string message;
    };
    std::vector<Decimal> values;   // per account in code order (0 where it faulted)
    std::vector<Decimal> running;  // n + 1 running sums; empty when one passes what a Decimal holds
    std::vector<Fault> faults;     // by position

    // The first fault among the accounts [first, last), or null.
    const Fault* fault_in(std::size_t first, std::size_t last) const {
        auto found = std::lower_bound(faults.begin(), faults.end(), first,
                                      [](const Fault& f, std::size_t position) { return f.position < position; });
        return found != faults.end() && found->position < last ? &*found : nullptr;
    }

    // The sum over the accounts [first, last); DecimalOverflow when it
    // passes what a Decimal holds.
    Decimal sum(std::size_t first, std::size_t last) const {
        if (!running.empty()) return running[last] - running[first];
        Decimal total;
        for (std::size_t i = first; i < last; ++i) total += values[i];
        return total;
    }
};

struct FormulaBook::Data {
    std::vector<FormulaAccount> accounts;  // by code
    // Each item's expression by its upper-cased code; nullopt when it is
    // outside the grammar.
    std::map<std::string, std::optional<ItemExpression>> items;

    // Each item over the chart, worked out the first time a term names the
    // item, so a term costs two binary searches and a subtraction.
    std::mutex columns_mutex;
    std::map<std::string, FormulaItemColumn> columns;

    // `value` gives one account's amount (nullopt: NULL, which adds nothing,
    // as the database's sum skips it) or throws why it cannot.
    template <typename AccountValue>
    const FormulaItemColumn& column_of(const std::string& key, const std::string& item, AccountValue value) {
        std::lock_guard lock(columns_mutex);
        auto found = columns.find(key);
        if (found != columns.end()) return found->second;
        FormulaItemColumn column;
        column.values.reserve(accounts.size());
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            const FormulaAccount& account = accounts[i];
            try {
                column.values.push_back(value(account.balances).value_or(Decimal()));
            } catch (const std::exception& e) {
                column.values.emplace_back();
                column.faults.push_back({i, formula_account_fault_message(account.code, item, e.what())});
            }
        }
        try {
            column.running.reserve(accounts.size() + 1);
            column.running.emplace_back();
            for (const Decimal& v : column.values) column.running.push_back(column.running.back() + v);
        } catch (const DecimalOverflow&) {
            column.running.clear();
        }
        return columns.emplace(key, std::move(column)).first->second;
    }

    const FormulaItemColumn& built_in_column(std::size_t column) {
        const std::string item = "Y" + std::to_string(column + 1);
        return column_of(item, item, [column](const BalanceColumns& x) -> std::optional<Decimal> {
            Decimal amount = x[column].value_or(Decimal());
            auto& partner = x[kFormulaPartnerColumn[column]];
            if (partner && partner->is_negative()) amount -= *partner;
            return amount;
        });
    }

    const FormulaItemColumn& item_column(const std::string& key, const ItemExpression& expression) {
        return column_of("#" + key, key, [&expression](const BalanceColumns& x) { return expression.value(x); });
    }

    // The accounts a term names, as a range of positions.
    std::pair<std::size_t, std::size_t> named_accounts(const std::string& code, bool with_sub_accounts) const {
        auto by_code = [](const FormulaAccount& account, const std::string& wanted) { return account.code < wanted; };
        auto position = [&](const std::string& wanted) {
            return static_cast<std::size_t>(
                std::lower_bound(accounts.begin(), accounts.end(), wanted, by_code) - accounts.begin());
        };
        if (code.empty()) return {0, 0};
        if (with_sub_accounts) return {position(code), position(formula_code_successor(code))};
        std::size_t first = position(code);
        std::size_t last = first;
        while (last < accounts.size() && accounts[last].code == code) ++last;
        return {first, last};
    }
};

std::string missing_account_code_message(std::string_view code) {
    return "科目代码：" + std::string(code) + "不存在！";
}

FormulaBook FormulaBook::from_rows(std::vector<FormulaAccount> accounts, std::vector<FormulaItem> items) {
    auto data = std::make_shared<Data>();
    for (auto& account : accounts) account.code = trim_right(account.code);
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const FormulaAccount& a, const FormulaAccount& b) { return a.code < b.code; });
    data->accounts = std::move(accounts);
    for (auto& row : items) data->items.emplace(formula_item_key(row.item), ItemExpression::parse(row.expression));
    return FormulaBook(std::move(data));
}

FormulaBook FormulaBook::read(db::Connection& connection) {
    std::vector<FormulaAccount> accounts;
    for (auto& row : connection.query("select ccode,x1,x2,x3,x4,x5,x6 from km_code1").rows) {
        if (row[0].is_null()) continue;
        FormulaAccount account{row[0].text(), {}};
        for (std::size_t i = 0; i < 6; ++i) account.balances[i] = row[i + 1].decimal();
        accounts.push_back(std::move(account));
    }
    std::vector<FormulaItem> items;
    for (auto& row : connection.query("select xm,xm_fieldname from cwgs order by ID").rows)
        items.push_back({row[0].text(), row[1].text()});
    return from_rows(std::move(accounts), std::move(items));
}

FormulaValue FormulaBook::evaluate(std::string_view formula) const {
    const std::string trimmed = trim(formula);
    const std::vector<std::string_view> characters = formula_characters(trimmed);
    FormulaValue result;
    std::string_view joining;  // the operator before the term; empty for the first
    std::size_t start = 0;
    while (characters.size() - start > 4) {
        auto rest = [&](std::size_t i) { return characters[start + i]; };
        const std::size_t length = characters.size() - start;
        const std::string_view type = rest(2);
        const bool with_sub_accounts = type == "K" || type == "k";
        if (!with_sub_accounts && type != "Z" && type != "z") {
            result.message = kInvalidFormulaMessage;
            return result;
        }
        std::string code;
        std::size_t operator_at = 3;
        while (operator_at < length && formula_is_digit(rest(operator_at))) code += rest(operator_at++);

        // A K term without a code would name the whole chart: a typo, not a
        // choice (a Z term without one names no account, said below).
        if (code.empty() && with_sub_accounts) {
            result.message = kInvalidFormulaMessage;
            return result;
        }

        const FormulaItemColumn* column = nullptr;
        if (rest(0) == "Y") {
            const std::string_view n = rest(1);
            if (n.size() == 1 && n[0] >= '1' && n[0] <= '6')
                column = &data_->built_in_column(static_cast<std::size_t>(n[0] - '1'));
        } else {
            const std::string key = formula_item_key(std::string(rest(0)) + std::string(rest(1)));
            auto found = data_->items.find(key);
            if (found != data_->items.end() && found->second) column = &data_->item_column(key, *found->second);
        }
        if (!column) {
            result.message = kInvalidFormulaMessage;
            return result;
        }
        auto [first, last] = data_->named_accounts(code, with_sub_accounts);
        if (first == last) {
            result.message = missing_account_code_message(code);
            return result;
        }
        if (auto* fault = column->fault_in(first, last)) {
            result.message = fault->message;
            return result;
        }
        try {
            Decimal amount = column->sum(first, last);
            if (start == 0) {
                result.total = amount;
            } else if (joining == "+") {
                result.total += amount;
            } else if (joining == "-") {
                result.total -= amount;
            }
        } catch (const DecimalOverflow& e) {
            result.message = e.what();
            return result;
        }
        if (operator_at + 1 >= length) break;
        joining = rest(operator_at);
        start += operator_at + 1;
    }
    return result;
}

}  // namespace morvantis::ledger::statements
