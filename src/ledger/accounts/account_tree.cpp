/*
 * Turns rows of the chart into a flat list of tree nodes, linked by the key of their parent.
 * build_tab_nodes reads the accounts and build_account_nodes makes one node from each row it
 * keeps. The LevelCounters run through both builds of a class tab, so the keys there depend on the
 * whole chart and not just on the class.
 */
#include "ledger/accounts/account_tree.h"

#include "common/text.h"

namespace morvantis::ledger {

std::string account_node_key(int level, std::string_view number) {
    // Level 2 with number "7" gives "girl17".
    return "girl" + std::to_string(level - 1) + std::string(number);
}

std::string account_node_text(std::string_view code, std::string_view name) {
    std::string text(code);
    const int length = utf8_length(code);
    // A code of 4 characters gets 16 blanks, one of 20 gets none, and one of 21 gets a single
    // blank.
    text.append(length < kAccountNodeCodeWidth ? kAccountNodeCodeWidth - length : (length > kAccountNodeCodeWidth ? 1 : 0),
                ' ');
    text += name;
    return text;
}

std::vector<AccountNode> build_account_nodes(const std::vector<Account>& accounts, LevelCounters& counters,
                                             int depth) {
    std::vector<AccountNode> nodes;
    // The key of the node added last on each level in this build.
    std::array<std::string, 5> last_key;
    for (const Account& account : accounts) {
        // `depth` must not exceed 5, because the level indexes both the counters and last_key,
        // which have five elements.
        if (!account.level || *account.level < 1 || *account.level > depth) continue;
        const int level = *account.level;
        AccountNode node;
        node.level = level;
        node.code = account.code;
        node.name = trim(account.name.value_or(""));
        node.key = account_node_key(level, std::to_string(counters.next[level - 1]++));
        node.text = account_node_text(account.code, account.name.value_or(""));
        // The entry is still empty when no node of the level above has come, which puts this node
        // on the top level.
        if (level > 1) node.parent_key = last_key[level - 2];
        last_key[level - 1] = node.key;
        nodes.push_back(std::move(node));
    }
    return nodes;
}

const std::array<ClassTab, 6>& class_tabs() {
    static const std::array<ClassTab, 6> tabs = {{
        {"所有类", std::nullopt},
        {"资产类", std::string("资产")},
        {"负债类", std::string("负债")},
        {"权益类", std::string("权益")},
        {"成本类", std::string("成本")},
        {"损益类", std::string("损益")},
    }};
    return tabs;
}

std::vector<AccountNode> build_tab_nodes(db::Connection& connection, int tab, int depth) {
    LevelCounters counters;
    // On a class tab these nodes are thrown away, but the build must still run for its counters:
    // after three level-1 accounts, the tab's first level-1 key is "girl04".
    auto nodes = build_account_nodes(read_accounts(connection), counters, depth);
    if (tab <= 0 || tab >= static_cast<int>(class_tabs().size())) return nodes;
    if (tab == 1) counters.next[2] = counters.next[3] = 1;
    return build_account_nodes(read_accounts(connection, class_tabs()[tab].account_class), counters, depth);
}

}  // namespace morvantis::ledger
