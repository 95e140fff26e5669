#include "printing/footer_total_text.h"

#include "common/decimal.h"
#include "common/text.h"

namespace morvantis::printing {

std::string footer_total_text(const std::vector<std::pair<std::string, std::string>>& footer) {
    std::string text;
    for (const auto& [caption, value] : footer) {
        auto number = Decimal::parse(trim(value));
        text += " " + caption + (number ? number->fixed(2) : value);
    }
    return text;
}

}  // namespace morvantis::printing
