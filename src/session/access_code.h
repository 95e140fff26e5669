#pragma once
// The unposting access code: unposting a stock-in, transfer, assembly, split
// or damage document, or all cost adjustments, first asks for a code that is
// derived from the working date. It is never stored, and it is the same for
// every operator logged in with that working date, whatever the clock says.
#include <string>

#include "common/date_text.h"

namespace morvantis::session {

struct LoginContext;

inline constexpr const char* kAccessCodePrompt =
    "你没有进入的权限,请退出本窗口,否则,系统将可能会出现数据严重错误:";

// The code of a working date: year × 8 + month × 6 + day, in decimal digits.
std::string access_code(const CivilDate& work_date);

// True when the answer, trimmed and in upper case, equals the code of the
// working date. An empty answer never matches.
bool access_code_matches(const CivilDate& work_date, const std::string& answer);

// Asks for the code in an input box (title "软件信息", empty at first);
// cancel counts as an empty answer. No message on a wrong code.
bool ask_access_code(const LoginContext& context);

}  // namespace morvantis::session
