#pragma once
// The account tree of the chart window and the account picker, built from
// the chart of accounts without a window: one node per account, keyed and
// captioned as the windows and the account dialogs read them.
//
// Node key: "girl", the level minus one (one digit) and the running number
// of the node on its level. Node text: the code padded with blanks to 20
// characters, directly followed by the name. Rows come in code order; a row
// of level k hangs under the node of level k-1 added last in the same
// build, and one for which no such node has been added yet is shown on the
// top level. Rows of a level outside 1 to the tree's depth are left out.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/accounts/chart_of_accounts.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

inline constexpr int kAccountNodeCodeWidth = 20;  // characters
inline constexpr int kChartTreeDepth = 5;         // the chart window shows every level
inline constexpr int kPickerTreeDepth = 3;        // the picker shows the first three

struct AccountNode {
    std::string key;
    std::string text;
    std::string code;
    std::string name;
    int level = 1;
    std::string parent_key;  // empty on the top level
};

// The numbers the next node of each level takes, 1 to 5.
struct LevelCounters {
    std::array<int, 5> next{1, 1, 1, 1, 1};
};

std::string account_node_key(int level, std::string_view number);
// The code padded to 20 characters and the name; a longer code is followed
// by one blank, so that name and code stay apart.
std::string account_node_text(std::string_view code, std::string_view name);

// Nodes for `accounts` (in code order) down to level `depth`; the counters
// number them and go on.
std::vector<AccountNode> build_account_nodes(const std::vector<Account>& accounts, LevelCounters& counters,
                                             int depth);

// The tabs of the class filter: caption and the class word they stand for
// (none on tab 0, 所有类).
struct ClassTab {
    const char* caption;
    std::optional<std::string> account_class;
};
const std::array<ClassTab, 6>& class_tabs();

// What a click on tab `tab` (0 to 5) shows: the whole chart is built with
// the counters from 1, and on a class tab the class's accounts are built
// again with the counters going on (on the assets tab counters 3 and 4
// start again at 1); the nodes of the last build.
std::vector<AccountNode> build_tab_nodes(db::Connection& connection, int tab, int depth);

}  // namespace morvantis::ledger
