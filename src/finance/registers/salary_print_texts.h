#pragma once
// What the salary register's list print writes under its rows: the total
// text made of the footer the list shows, and the signature line followed
// by the operator's name.
#include <string>
#include <utility>
#include <vector>

namespace morvantis::finance {

// For each footer pair shown, in order: one blank, the caption and the
// value as "0.00" (a value that is no number is taken as it reads).
std::string footer_total_text(const std::vector<std::pair<std::string, std::string>>& footer);

// The signature line "地区经理：" (nine blanks) "会计主管：" (eleven) "出纳："
// (seven) "制单人：", directly followed by the operator.
std::string salary_signature_line(const std::string& current_user);

}  // namespace morvantis::finance
