/*
 * Tests whether a name can stand unquoted and reduces names to the one form in which the server
 * would tell them apart.
 */
#include "platform/db/schema_name.h"

#include "common/text.h"

namespace morvantis::db {

bool is_schema_name(std::string_view text) {
    if (text.empty()) return false;
    if (text.front() >= '0' && text.front() <= '9') return false;
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  static_cast<unsigned char>(c) >= 0x80;
        if (!ok) return false;
    }
    return true;
}

std::string kept_name(std::string_view name) {
    if (name.size() > kLongestServerName) {
        // One ASCII letter and 22 three-byte characters make 67 bytes: byte 63 continues the
        // character begun at 61, so 61 bytes stay.
        std::size_t end = kLongestServerName;
        // Back to the first byte of the character the limit falls in.
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xc0) == 0x80) --end;
        name = name.substr(0, end);
    }
    return ascii_lower(name);
}

}  // namespace morvantis::db
