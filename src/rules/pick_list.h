#pragma once
// The copy of a picked row into the opener's value boxes, as
// RuleHost::show_pick_list promises it: column k of the lookup select (from
// 0) goes into box lookup_field_index - 1 + k.
#include <string>
#include <utility>
#include <vector>

namespace morvantis::rules {

// The (box index, text) pairs of one picked row. Columns that would land
// past the opener's last box (`box_count`) are left out.
std::vector<std::pair<int, std::string>> pick_targets(const std::vector<std::string>& row_texts,
                                                      int lookup_field_index, int box_count);

}  // namespace morvantis::rules
