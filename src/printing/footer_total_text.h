#pragma once
// The total text of a grid print in mode "3" (the text of its total row),
// made of the totals a window's footer shows.
#include <string>
#include <utility>
#include <vector>

namespace morvantis::printing {

// For each shown footer pair (caption, value) in order: one blank, the
// caption and the value formatted "0.00" (a value that is no number stays
// as it is).
std::string footer_total_text(const std::vector<std::pair<std::string, std::string>>& footer);

}  // namespace morvantis::printing
