#include "finance/registers/salary_print_texts.h"

#include "common/decimal.h"
#include "common/text.h"

namespace morvantis::finance {

std::string footer_total_text(const std::vector<std::pair<std::string, std::string>>& footer) {
    std::string text;
    for (const auto& [caption, value] : footer) {
        const auto number = Decimal::parse(trim(value));
        text += " " + caption + (number ? number->fixed(2) : value);
    }
    return text;
}

std::string salary_signature_line(const std::string& current_user) {
    return "地区经理：" + std::string(9, ' ') + "会计主管：" + std::string(11, ' ') + "出纳：" + std::string(7, ' ') +
           "制单人：" + current_user;
}

}  // namespace morvantis::finance
