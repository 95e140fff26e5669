#pragma once
// The signature line the salary register's list print writes under its
// rows, followed by the operator's name.
#include <string>

namespace morvantis::finance {

// The signature line "地区经理：" (nine blanks) "会计主管：" (eleven) "出纳："
// (seven) "制单人：", directly followed by the operator.
std::string salary_signature_line(const std::string& current_user);

}  // namespace morvantis::finance
