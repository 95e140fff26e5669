#pragma once
// From the `fieldtype` texts of `gridoption` ("VARCHAR(20)", "NUMERIC(20,2)",
// "int", "DATETIME", "bit" ...) to the neutral column types, which each
// engine turns into its own DDL.
#include <optional>
#include <string_view>

#include "metadata/gridoption.h"
#include "platform/db/table_def.h"

namespace morvantis::metadata {

std::optional<db::ColumnType> map_field_type(std::string_view fieldtype);

// The table a row set describes: one column per row, visible or not, in
// `xh` order, and with `with_identity` a last column `ID` (identity, primary
// key). Throws MetadataError naming every row whose name or type is unusable.
db::TableDef table_def_from_layout(const metadata::Layout& layout, bool with_identity);

}  // namespace morvantis::metadata
