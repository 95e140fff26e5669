/*
 * Supplies the demonstration set's entries, marked as the default and with a data folder under the
 * program folder.
 */
#include "servermanager/demo_account_set.h"

#include "common/program_folder.h"

namespace morvantis::servermanager {

std::string demo_account_set_folder() { return program_folder() + "/data"; }

NewAccountSet demo_account_set_entries(const std::string& database_name) {
    return {kDemoAccountSetName, demo_account_set_folder(), "1", database_name};
}

}  // namespace morvantis::servermanager
