#pragma once
// The bind marks of a list of bound values, as an "in (...)" or a
// "values (...)" of a statement writes them.
#include <cstddef>
#include <string>

namespace morvantis::db {

// `count` marks separated by commas, "?,?,?"; "" for none.
std::string bind_marks(std::size_t count);

}  // namespace morvantis::db
