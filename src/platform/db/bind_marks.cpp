/*
 * Writes a statement's placeholders into one string.
 */
#include "platform/db/bind_marks.h"

namespace morvantis::db {

std::string bind_marks(std::size_t count) {
    if (count == 0) return {};
    std::string marks;
    // Three marks and two commas make 5; count 0 would wrap around here.
    marks.reserve(2 * count - 1);
    marks += '?';
    for (std::size_t i = 1; i < count; ++i) marks += ",?";
    return marks;
}

}  // namespace morvantis::db
