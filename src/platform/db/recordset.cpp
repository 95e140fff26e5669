/*
 * Opens queries through PagedRecordset with read_whole_ set beforehand, so the base class's open
 * already finds the flag when it runs.
 */
#include "platform/db/recordset.h"

namespace morvantis::db {

Recordset::Recordset(Connection& connection, std::string sql, Params params) {
    open(connection, std::move(sql), std::move(params));
}

void Recordset::open(Connection& connection, std::string sql, Params params) {
    read_whole_ = true;
    PagedRecordset::open(connection, std::move(sql), std::move(params));
}

}  // namespace morvantis::db
