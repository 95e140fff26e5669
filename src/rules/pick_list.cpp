/*
 * Pairs each text of a picked row with a consecutive box index, beginning at the looked-up field's
 * own box.
 */
#include "rules/pick_list.h"

namespace morvantis::rules {

std::vector<std::pair<int, std::string>> pick_targets(const std::vector<std::string>& row_texts,
                                                      int lookup_field_index, int box_count) {
    std::vector<std::pair<int, std::string>> targets;
    for (std::size_t k = 0; k < row_texts.size(); ++k) {
        int box = lookup_field_index - 1 + static_cast<int>(k);
        // Field number 0 would put column 0 at box -1.
        if (box < 0) continue;
        if (box >= box_count) break;
        targets.emplace_back(box, row_texts[k]);
    }
    return targets;
}

}  // namespace morvantis::rules
