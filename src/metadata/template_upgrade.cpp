#include "metadata/template_upgrade.h"

#include "platform/db/backup_file.h"

namespace morvantis::metadata {

const std::vector<std::string>& tables_added_to_template() {
    static const std::vector<std::string> tables{kCarryAccountsTable};
    return tables;
}

void add_tables_added_to_template(db::Connection& account, const std::string& template_path) {
    db::add_missing_tables(account, template_path, tables_added_to_template());
}

}  // namespace morvantis::metadata
