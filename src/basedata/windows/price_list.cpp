#include "basedata/windows/price_list.h"

#include "platform/ui/data_control.h"

namespace morvantis::basedata {

forms::RecordWrite insert_price_list_rows(db::Connection* account_connection, const forms::HeaderValues& fields,
                                          ui::DataControl& target, std::string_view table_name) {
    PriceListWrite outcome = store_price_list_rows(account_connection, fields, target.recordset(), table_name);
    if (outcome.list_to_reread) {
        // The rows stored before the failure were rolled back: read the list again.
        try {
            target.refresh();
        } catch (const std::exception&) {
        }
    }
    return outcome.write;
}

}  // namespace morvantis::basedata
