/*
 * Checks typed account codes and limits without touching the database. Each code check returns the
 * operator's message for the first rule broken, or nullopt when none is. Typed text is trimmed
 * here, while `parent_code` in the same-level and changed-code checks is compared as given. These
 * place checks do not test for digits, so the writers in chart_of_accounts.cpp call
 * code_characters_problem before them.
 */
#include "ledger/accounts/account_codes.h"

#include "common/text.h"

namespace morvantis::ledger {

std::optional<std::string> code_characters_problem(std::string_view typed) {
    const std::string code = trim(typed);
    if (code.empty()) return std::string(kEmptyCodeMessage);
    for (char c : code)
        if (c < '0' || c > '9') return std::string(kDigitsOnlyCodeMessage);
    return std::nullopt;
}

bool code_begins_with(std::string_view code, std::string_view prefix) {
    return code.size() >= prefix.size() && code.compare(0, prefix.size(), prefix) == 0;
}

std::optional<std::string> same_level_code_problem(std::string_view reference, std::string_view typed,
                                                   const std::optional<std::string>& parent_code) {
    const std::string code = trim(typed), ref = trim(reference);
    // Beside "1001", "1002" passes, while "10021" fails on its length and "1001" for being the
    // reference itself.
    if (utf8_length(code) != utf8_length(ref) || code == ref) return std::string(kSameLevelCodeMessage);
    if (parent_code && !code_begins_with(code, *parent_code)) return std::string(kSameLevelCodeMessage);
    if (utf8_length(code) > kMaxAccountCodeLength) return std::string(kTooManyLevelsMessage);
    return std::nullopt;
}

std::optional<std::string> sub_account_code_problem(std::string_view parent_code, int parent_level,
                                                    std::string_view typed) {
    // Tested before the text, so a parent on level 5 refuses whatever is typed.
    if (parent_level >= kMaxAccountLevel) return std::string(kTooManyLevelsMessage);
    const std::string code = trim(typed), parent = trim(parent_code);
    // The number test matters for codes of zeros: under "000", "0000" is longer and begins with
    // the parent but still reads as 0, so it is refused, while "0001" passes.
    if (utf8_length(code) <= utf8_length(parent) || !code_begins_with(code, parent) ||
        leading_number(code) == leading_number(parent))
        return std::string(kSubAccountCodeMessage);
    if (utf8_length(code) > kMaxAccountCodeLength) return std::string(kTooManyLevelsMessage);
    return std::nullopt;
}

std::optional<std::string> changed_code_problem(std::string_view old_code, std::string_view typed,
                                                const std::optional<std::string>& parent_code) {
    const std::string code = trim(typed);
    if (code.empty() || utf8_length(code) != utf8_length(trim(old_code))) return std::string(kRetypeCodeMessage);
    if (parent_code && !code_begins_with(code, *parent_code)) return std::string(kRetypeCodeMessage);
    return std::nullopt;
}

// The callers give nullopt different meanings: a new account stores 0, a changed account keeps the
// limit it had.
std::optional<Decimal> typed_limit(std::string_view text) {
    const std::string trimmed = trim(text);
    if (!is_plain_number(trimmed)) return std::nullopt;
    auto number = Decimal::parse(trimmed);
    if (!number) return std::nullopt;
    return number->rounded(2);
}

}  // namespace morvantis::ledger
