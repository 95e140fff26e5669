/*
 * Writes a record's fields into a list's recordset, found by caption and converted to what the
 * base column stores. The caller first gets the table definition from list_base_table, then passes
 * it to assign_by_caption for each field. The conversion signals a bad text with an exception,
 * which assign_by_caption turns into one failure type carrying the caption and the text.
 */
#include "forms/records/record_write.h"

#include <stdexcept>

#include "common/date_text.h"
#include "common/decimal.h"
#include "common/text.h"
#include "forms/records/forms_error.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/paged_recordset.h"

namespace morvantis::forms {

namespace {

// The value a slot's text stores in its column. Number fields of the add
// window are taken as typed, the blanks around them not counting; every
// other text is trimmed. A text that does not fit its column throws.
db::Value stored_value(const db::ColumnDef& column, metadata::FieldClass field_class, const std::string& text) {
    std::string trimmed = trim(text);
    switch (column.type.kind) {
    case db::ColumnType::Kind::Decimal:
    case db::ColumnType::Kind::Integer:
    case db::ColumnType::Kind::Identity: {
        // An empty number is stored as null, not as zero.
        if (trimmed.empty()) return db::Value();
        auto number = Decimal::parse(trimmed);
        if (!number) throw std::invalid_argument("not a number");
        if (column.type.kind == db::ColumnType::Kind::Decimal) {
            // Rounding comes before the range check because it can add a digit: at scale 2,
            // 999.999 becomes 1000.00, which no longer fits five digits in all.
            Decimal value = number->rounded(column.type.scale);
            if (!db::fits_column(value, column.type)) throw std::invalid_argument("too large");
            return value;
        }
        auto whole = number->to_int64();
        if (!whole) throw std::invalid_argument("not a whole number");
        return *whole;
    }
    case db::ColumnType::Kind::Date: {
        if (trimmed.empty()) return db::Value();
        auto date = parse_date(trimmed);
        if (!date) throw std::invalid_argument("not a date");
        return format_date(*date);
    }
    case db::ColumnType::Kind::Text: break;
    }
    std::string value = trimmed;
    // A text column may be shown as a date field. A text that reads as a date is stored in the
    // standard form, and one that does not stays as typed.
    if (field_class == metadata::FieldClass::Date && !trimmed.empty()) {
        if (auto date = parse_date(trimmed)) value = format_date(*date);
    }
    if (!db::text_fits_column(column, value)) throw std::invalid_argument("too long");
    return value;
}

}  // namespace

db::TableDef list_base_table(db::PagedRecordset& recordset) {
    // Both a connection and a known base table are needed to look up the column types.
    db::Connection* connection = recordset.connection();
    if (!connection || recordset.base_table().empty()) throw FormsError("列表不能修改");
    auto def = connection->table_def(recordset.base_table());
    if (!def) throw FormsError("表不存在: " + recordset.base_table());
    return *def;
}

void assign_by_caption(db::PagedRecordset& recordset, const db::TableDef& table, const std::string& caption,
                       metadata::FieldClass field_class, const std::string& text, const db::Value* fixed) {
    try {
        int field = recordset.field_index(caption);
        if (field < 0) throw std::invalid_argument("no such field");
        std::string column_name = recordset.base_column(field);
        const db::ColumnDef* column = column_name.empty() ? nullptr : table.column(column_name);
        if (!column) throw std::invalid_argument("not a column");
        // A fixed value goes through the same conversion and checks as a typed text, by way of its
        // text form.
        recordset.set_value(field, fixed ? stored_value(*column, field_class, fixed->text())
                                         : stored_value(*column, field_class, text));
    } catch (const std::exception&) {
        // The specific reason is dropped here, whether the field is unknown, the value does not
        // fit or the recordset refuses it; the caller learns only which field and text failed.
        throw db::FieldWriteFailure(caption, fixed ? fixed->text() : text);
    }
}

}  // namespace morvantis::forms
