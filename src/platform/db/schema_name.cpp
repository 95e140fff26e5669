#include "platform/db/schema_name.h"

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

}  // namespace morvantis::db
