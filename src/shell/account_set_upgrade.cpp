/*
 * Passes a fixed list of table names and a template file to the database layer, which adds the
 * tables an account set lacks.
 */
#include "shell/account_set_upgrade.h"

#include "ledger/close/carry_forward.h"
#include "platform/db/backup_file.h"

namespace morvantis::shell {

const std::vector<std::string>& tables_added_to_template() {
    // Built on the first call; the returned reference stays valid afterwards.
    static const std::vector<std::string> tables{ledger::kCarryAccountsTable};
    return tables;
}

void add_tables_added_to_template(db::Connection& account, const std::string& template_path) {
    db::add_missing_tables(account, template_path, tables_added_to_template());
}

}  // namespace morvantis::shell
