#pragma once
// The data control of a window: a connection string, a record source and
// the recordset that refresh() opens from them. Grids bind to it.
//
// A record source is one of:
//   - a select text, optionally with bound parameters ("select  ckbm as  仓库编码 ... from ckda order by ckmc");
//   - a table name ("company"): all its columns;
//   - a line procedure call ("addCCD2 '20240101001'"), resolved by the
//     procedure resolver that the forms layer installs.
// A select over one table that has an `ID` gets that `ID` as a hidden last
// field, so every caption-aliased column can be edited and written back.
// Every select is read in a defined order (db::in_key_order): its own, and
// where it gives none or leaves rows tied, the order of its table's `ID`.
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/paged_recordset.h"

namespace morvantis::ui {

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    // Works on an open connection (as a rule the account-set connection);
    // the connection string becomes that connection's.
    void set_connection(db::Connection& connection);
    // A connection string of another database opens a connection of the
    // data control's own at the next refresh.
    void set_connection_string(const std::string& connection_string);
    const std::string& connection_string() const { return connection_string_; }
    db::Connection* connection() const { return connection_; }

    void set_record_source(std::string text, db::Params params = {});
    const std::string& record_source() const { return record_source_; }
    const db::Params& record_source_params() const { return record_source_params_; }
    // Rows read per page by the recordset.
    void set_page_size(int rows) { page_size_ = rows; }

    // Opens the recordset from the record source; throws db::DbError with a
    // readable message when the source is unknown or the query fails (the
    // recordset is then closed).
    void refresh();
    // Asks for the rows the next refresh() reads ahead, to go with the
    // connection's next round trip (db::Connection::prefetch): a window that
    // reads several data controls at once reads them in one. Throws as
    // refresh() when the source is unknown.
    // With `after_commit`, asked for with the commit of the connection's
    // next transaction (db::Connection::prefetch_after_commit).
    void refresh_ahead(bool after_commit = false);
    db::PagedRecordset& recordset() { return recordset_; }
    bool is_open() const { return recordset_.is_open(); }

    // The value of field `field` (by name) in row `row` of the recordset;
    // nullopt when the recordset is closed, the row is past its rows or the
    // field is unknown. The current record moves to that row.
    std::optional<db::Value> value_at(int row, std::string_view field);

    // Fields a grid shows: every field but the hidden key.
    std::vector<int> shown_fields() const;
    bool is_hidden_field(int field) const;
    // The text typed into a cell as the value its column stores: numbers as
    // exact decimals rounded to the column's scale, dates as "YYYY-MM-DD",
    // empty as null for numbers and dates; throws db::DbError(Invalid) with
    // a readable message for text that does not fit.
    db::Value value_from_text(int field, const std::string& text);

    // The resolved form of a record source that is neither a select nor a table.
    struct ResolvedSource {
        std::string sql;
        db::Params params;
    };
    using Resolver =
        std::function<std::optional<ResolvedSource>(db::Connection&, std::string_view text, const db::Params&)>;
    static void set_procedure_resolver(Resolver resolver);

signals:
    // After every refresh and every change of the row set through the grid.
    void refreshed();

private:
    ResolvedSource resolve(std::string_view text);
    const db::ColumnDef* base_column_def(int field);

    std::string connection_string_;
    db::Connection* connection_ = nullptr;
    std::unique_ptr<db::Connection> own_connection_;
    std::string record_source_;
    db::Params record_source_params_;
    int page_size_ = db::PagedRecordset::kDefaultPageSize;
    db::PagedRecordset recordset_;
    std::optional<db::TableDef> base_def_;
};

}  // namespace morvantis::ui
