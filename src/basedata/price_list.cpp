/*
 * Stores price-list rows, one for each goods item that the entered brand and model select. The
 * work has two stages: first the layout locates the brand and model fields and the matching goods
 * are read, then a row per item is added through the recordset inside one transaction. An
 * exception caught in either stage becomes a result with zero rows stored and a message. Only a
 * failure in the second stage asks for the list to be read again, since only then has the
 * recordset been touched.
 */
#include "basedata/price_list.h"

#include "common/text.h"
#include "metadata/gridoption.h"
#include "platform/db/column_text.h"
#include "platform/db/connection.h"
#include "platform/db/paged_recordset.h"

namespace morvantis::basedata {

namespace {

// The text of the shown row with column `column` (PP, XH), read from the
// field of its `xh`, and that row's trimmed caption; both blank without one.
std::pair<std::string, std::string> field_by_column(const metadata::Layout& layout, const forms::HeaderValues& fields,
                                                    std::string_view column) {
    // Column names are compared without regard to case, and the first shown row that matches
    // decides.
    for (const metadata::GridOptionRow* row : layout.shown()) {
        if (!iequals(row->column(), column)) continue;
        // xh counts from 1 and fields from 0, so a row with xh 3 reads fields[2]. An xh below 1 or
        // beyond the fields gives blank text, but the caption is still returned.
        int index = row->xh - 1;
        std::string text = index >= 0 && index < static_cast<int>(fields.size()) ? fields[index].text : "";
        return {trim(text), row->caption()};
    }
    return {"", ""};
}

// Zero rows and no reread: this suits refusals made before the recordset is touched. The failure
// path further down takes only the write part and sets the reread flag itself.
PriceListWrite refused(const std::string& message) { return {{0, message}, false}; }

// The save failed: the common message, then why.
PriceListWrite save_failed(std::string_view why) {
    std::string message = db::kRecordSaveFailedMessage;
    message += "\n";
    message += why;
    return {{0, message}, false};
}

}  // namespace

PriceListWrite store_price_list_rows(db::Connection* account_connection, const forms::HeaderValues& fields,
                                     db::PagedRecordset& recordset, std::string_view table_name) {
    // The list's own connection comes first, because the transaction must run on the connection
    // the recordset writes through.
    db::Connection* connection = recordset.connection();
    if (!connection) connection = account_connection;
    if (!connection) return save_failed("没有数据库连接");

    metadata::Layout layout;
    db::ResultSet goods;
    std::string brand_caption, model_caption;
    try {
        layout = metadata::Layout::load(*connection, table_name);
        auto [model, model_cap] = field_by_column(layout, fields, "XH");
        auto [brand, brand_cap] = field_by_column(layout, fields, "PP");
        // The captions are kept beyond this block because the write loop recognises the brand and
        // model fields by caption.
        model_caption = model_cap;
        brand_caption = brand_cap;
        // Without this test an empty entry would go on to the last branch and search with an empty
        // model pattern.
        if (brand.empty() && model.empty()) return refused(kNoBrandOrModelMessage);
        // Two values must match exactly, while a single one is a LIKE pattern: brand "AB%" with no
        // model selects each item whose brand starts with AB, and "AB" without a wildcard matches
        // only that brand.
        if (!brand.empty() && !model.empty())
            goods = connection->query("select pp, xh from spda where pp=? and xh=? order by pp, xh", {brand, model});
        else if (!brand.empty())
            goods = connection->query("select pp, xh from spda where pp like ? order by pp, xh", {brand});
        else
            goods = connection->query("select pp, xh from spda where xh like ? order by pp, xh", {model});
    } catch (const std::exception& e) {
        return save_failed(e.what());
    }
    if (goods.rows.empty()) return refused(kNoGoodsMatchedMessage);

    std::vector<const metadata::GridOptionRow*> shown = layout.shown();
    int stored = 0;
    bool adding = false;
    try {
        db::TableDef table = forms::list_base_table(recordset);
        db::Transaction transaction(*connection);
        // The goods were read in full beforehand, so adding rows does not disturb this loop. With
        // three matching items it runs three times, and the three rows are committed together.
        for (const db::Row& item : goods.rows) {
            recordset.add_new();
            // Marks a row begun but not yet updated, which is what the handler must cancel. It is
            // set after add_new, so a failure of add_new itself cancels nothing.
            adding = true;
            for (int k = 0;
                 k < static_cast<int>(shown.size()) && k < forms::kAddModifySlotCount &&
                 k < static_cast<int>(fields.size());
                 ++k) {
                // A hidden field is not assigned, but k still advances, which keeps field k paired
                // with shown row k.
                if (!fields[k].visible) continue;
                const metadata::GridOptionRow& row = *shown[k];
                std::string caption = row.caption();
                const std::string& text = fields[k].text;
                metadata::FieldClass field_class = row.field_class();
                // Number and date fields keep the typed value even when their caption equals that
                // of the brand or model.
                if (field_class != metadata::FieldClass::Number && field_class != metadata::FieldClass::Date &&
                    (caption == brand_caption || caption == model_caption)) {
                    // The goods select returns pp first and xh second, so index 0 is the brand and
                    // 1 the model. The item's value replaces the typed text, which may be just a
                    // pattern.
                    const db::Value& value = item.at(caption == brand_caption ? 0 : 1);
                    // A null in the goods item leaves the field of the new row unassigned instead
                    // of storing the typed pattern.
                    if (value.is_null()) continue;
                    db::Value trimmed_value(trim(value.text()));
                    forms::assign_by_caption(recordset, table, caption, field_class, text, &trimmed_value);
                } else {
                    forms::assign_by_caption(recordset, table, caption, field_class, text);
                }
            }
            recordset.update();
            adding = false;
            ++stored;
        }
        transaction.commit();
    } catch (const std::exception& e) {
        // A failure in update also arrives here with the flag still set, so the half-filled row is
        // dropped from the recordset.
        if (adding) recordset.cancel_update();
        // The rows stored before the failure were rolled back.
        if (dynamic_cast<const db::FieldWriteFailure*>(&e)) return {refused(e.what()).write, true};
        // A field write failure is reported above with its own text alone; other errors get the
        // common save message in front.
        return {save_failed(e.what()).write, true};
    }
    return {{stored, forms::kRecordSavedMessage}, false};
}

}  // namespace morvantis::basedata
