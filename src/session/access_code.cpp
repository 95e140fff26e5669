/*
 * Derives a decimal code from the working date and compares the operator's typed answer with it.
 */
#include "session/access_code.h"

#include <cctype>

#include "common/text.h"
#include "platform/ui/messages.h"
#include "session/login_context.h"

namespace morvantis::session {

std::string access_code(const CivilDate& work_date) {
    // For 2024-03-15 this gives 16192 + 18 + 15 = 16225.
    const long long code = static_cast<long long>(work_date.year) * 8 + work_date.month * 6 + work_date.day;
    return std::to_string(code);
}

bool access_code_matches(const CivilDate& work_date, const std::string& answer) {
    std::string typed = trim(answer);
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return !typed.empty() && typed == access_code(work_date);
}

bool ask_access_code(const LoginContext& context) {
    auto answer = ui::messages().input(ui::kSoftwareTitle, kAccessCodePrompt, "");
    return access_code_matches(context.work_date, answer.value_or(""));
}

}  // namespace morvantis::session
