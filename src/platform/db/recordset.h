#pragma once
// The rows of a query read whole, in place of an updatable cursor: a
// PagedRecordset that reads every row when it opens or re-queries, for the
// small selects (a list of account sets, a document's lines) that need no
// paging. It holds no cursor or lock between calls, and an edited row is
// written back to its base table by the row's `ID` at update(), through the
// one write-back of PagedRecordset.
//
// The base table is the table that the `ID` column of the select comes from;
// a field written back must be a plain column of that table (an alias such as
// "mc as 帐套名称" counts: it is written to mc); the `ID` itself cannot be set.
#include <string>

#include "platform/db/paged_recordset.h"

namespace morvantis::db {

class Recordset : public PagedRecordset {
public:
    Recordset() = default;
    Recordset(Connection& connection, std::string sql, Params params = {});

    // Reads every row of the query; throws DbError when the query fails.
    void open(Connection& connection, std::string sql, Params params = {});
};

}  // namespace morvantis::db
