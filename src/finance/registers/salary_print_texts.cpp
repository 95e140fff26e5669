/*
 * Builds one signature line with fixed runs of blanks, so only the operator's name at its end
 * varies.
 */
#include "finance/registers/salary_print_texts.h"

namespace morvantis::finance {

std::string salary_signature_line(const std::string& current_user) {
    return "地区经理：" + std::string(9, ' ') + "会计主管：" + std::string(11, ' ') + "出纳：" + std::string(7, ' ') +
           "制单人：" + current_user;
}

}  // namespace morvantis::finance
