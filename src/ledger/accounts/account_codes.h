#pragma once
// The rules every account code of the chart of accounts obeys, as plain
// functions over texts, with the operator's messages.
//
// The code prefix is the hierarchy: an account together with its
// sub-accounts is the set of codes that begin with its code, character for
// character, never as a pattern. Codes are digits, since the statements'
// formulas and the code levels read them as numbers. Level-1 codes have
// three characters; codes have at most 20 characters and accounts at most
// five levels.
#include <optional>
#include <string>
#include <string_view>

#include "common/decimal.h"
#include "common/leading_number.h"

namespace morvantis::ledger {

inline constexpr int kMaxAccountCodeLength = 20;  // characters
inline constexpr int kMaxAccountLevel = 5;
// The reference code of a first account added on the top level.
inline constexpr const char* kTopLevelReferenceCode = "000";

// The operator's messages of the code rules.
inline constexpr const char* kSameLevelCodeMessage = "请输入相同位数的不同数字";
inline constexpr const char* kSubAccountCodeMessage = "请输入更多位数的数字";
inline constexpr const char* kTooManyLevelsMessage = "你不能输入更多级别的数字!";
inline constexpr const char* kBothChangedMessage = "你不能同时修改两个!";
inline constexpr const char* kRetypeCodeMessage = "请重新输入!";
inline constexpr const char* kCodeTakenMessage = "该科目代码已存在!";
inline constexpr const char* kEmptyCodeMessage = "请输入科目代码!";
inline constexpr const char* kDigitsOnlyCodeMessage = "科目代码只能由数字0-9组成!";

// Why `typed` (trimmed) cannot be an account code whatever its place: empty
// (kEmptyCodeMessage), or holding any character but the digits 0 to 9, a
// blank or a full-width digit included (kDigitsOnlyCodeMessage). nullopt for
// digits only.
std::optional<std::string> code_characters_problem(std::string_view typed);

// `code` begins with `prefix`, character for character.
bool code_begins_with(std::string_view code, std::string_view prefix);

// Why `typed` (trimmed) cannot be the code of an account added on the level
// of `reference` (the selected account's trimmed code, or "000" without a
// selection): another number of characters than the reference, or the
// reference itself; below the top level (`parent_code` given) a code that
// does not begin with the parent's code. nullopt when it can.
std::optional<std::string> same_level_code_problem(std::string_view reference, std::string_view typed,
                                                   const std::optional<std::string>& parent_code);

// Why `typed` (trimmed) cannot be the code of a sub-account of the account
// `parent_code` of level `parent_level`: a parent on the lowest level, a code
// not longer than the parent's, one that does not begin with it or reads as
// the same number, or one longer than 20 characters. nullopt when it can.
std::optional<std::string> sub_account_code_problem(std::string_view parent_code, int parent_level,
                                                    std::string_view typed);

// Why an account's code `old_code` cannot become `typed` (trimmed): another
// number of characters, or below the top level a code that leaves its
// parent `parent_code`. nullopt when it can.
std::optional<std::string> changed_code_problem(std::string_view old_code, std::string_view typed,
                                                const std::optional<std::string>& parent_code);

// The limit box's text as the stored limit: a plain number rounded to
// "0.00"; nullopt for anything else, an empty box included.
std::optional<Decimal> typed_limit(std::string_view text);

}  // namespace morvantis::ledger
