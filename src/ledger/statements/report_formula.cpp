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

std::string formula_item_key(std::string_view item) { return ascii_upper(trim(item)); }

// Codes of the accounts a K term names all lie in [code, successor): the
// code is digits, so raising its last character bounds the prefix.
std::string formula_code_successor(std::string code) {
    code.back() = static_cast<char>(code.back() + 1);
    return code;
}

}  // namespace

struct FormulaBook::Data {
    std::vector<FormulaAccount> accounts;  // by code
    // Each item's expression by its upper-cased code; nullopt when it is
    // outside the grammar.
    std::map<std::string, std::optional<ItemExpression>> items;

    // Running sums of one item over the accounts in code order (n + 1
    // entries), worked out the first time a term names the item, so a term
    // costs two binary searches and a subtraction.
    std::mutex sums_mutex;
    std::map<std::string, std::vector<Decimal>> running_sums;

    template <typename AccountValue>
    const std::vector<Decimal>& sums_of(const std::string& key, AccountValue value) {
        std::lock_guard lock(sums_mutex);
        auto found = running_sums.find(key);
        if (found != running_sums.end()) return found->second;
        std::vector<Decimal> sums;
        sums.reserve(accounts.size() + 1);
        sums.emplace_back();
        for (auto& account : accounts) sums.push_back(sums.back() + value(account.balances));
        return running_sums.emplace(key, std::move(sums)).first->second;
    }

    const std::vector<Decimal>& built_in_sums(std::size_t column) {
        return sums_of("Y" + std::to_string(column + 1), [column](const BalanceColumns& x) {
            Decimal amount = x[column].value_or(Decimal());
            auto& partner = x[kFormulaPartnerColumn[column]];
            if (partner && partner->is_negative()) amount -= *partner;
            return amount;
        });
    }

    const std::vector<Decimal>& item_sums(const std::string& key, const ItemExpression& expression) {
        // A NULL value adds nothing, as the database's sum skips it.
        return sums_of("#" + key, [&expression](const BalanceColumns& x) {
            return expression.value(x).value_or(Decimal());
        });
    }

    // The accounts a term names, as a range of positions.
    std::pair<std::size_t, std::size_t> named_accounts(const std::string& code, bool with_sub_accounts) const {
        auto by_code = [](const FormulaAccount& account, const std::string& wanted) { return account.code < wanted; };
        auto position = [&](const std::string& wanted) {
            return static_cast<std::size_t>(
                std::lower_bound(accounts.begin(), accounts.end(), wanted, by_code) - accounts.begin());
        };
        if (with_sub_accounts) {
            if (code.empty()) return {0, accounts.size()};
            return {position(code), position(formula_code_successor(code))};
        }
        if (code.empty()) return {0, 0};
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

        const std::vector<Decimal>* sums = nullptr;
        if (rest(0) == "Y") {
            const std::string_view n = rest(1);
            if (n.size() == 1 && n[0] >= '1' && n[0] <= '6')
                sums = &data_->built_in_sums(static_cast<std::size_t>(n[0] - '1'));
        } else {
            const std::string key = formula_item_key(std::string(rest(0)) + std::string(rest(1)));
            auto found = data_->items.find(key);
            if (found != data_->items.end() && found->second) sums = &data_->item_sums(key, *found->second);
        }
        if (!sums) {
            result.message = kInvalidFormulaMessage;
            return result;
        }
        auto [first, last] = data_->named_accounts(code, with_sub_accounts);
        if (first == last) {
            result.message = missing_account_code_message(code);
            return result;
        }
        Decimal amount = (*sums)[last] - (*sums)[first];
        if (start == 0) {
            result.total = amount;
        } else if (joining == "+") {
            result.total += amount;
        } else if (joining == "-") {
            result.total -= amount;
        }
        if (operator_at + 1 >= length) break;
        joining = rest(operator_at);
        start += operator_at + 1;
    }
    return result;
}

}  // namespace morvantis::ledger::statements
