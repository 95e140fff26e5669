/*
 * Moves one row of table `setting` between the database and a DocumentSettings, and decides which
 * entered texts may be stored. Loading turns number columns into text and yes/no columns into
 * flags; saving checks the texts first, turns them back into numbers and 1 or 0, and updates the
 * existing row inside a transaction. The checks and the conversions share one whole-number parser,
 * so a text that passes the check also converts. The price source list and the salesman fill stand
 * apart from the row and use other tables.
 */
#include "printing/settings/document_settings.h"

#include <limits>

#include "common/decimal.h"
#include "common/text.h"
#include "kinds/document_kinds.h"
#include "platform/db/connection.h"

namespace morvantis::printing {

namespace {

// load_document_settings reads these columns by position, print1 being 0 and djcaption 27. A
// column added or moved here shifts each index after it there.
constexpr const char* kSettingsColumns =
    "print1, print2, printbz1, printbz2, printbz3, printrow, pagetotal, pagetotal1, pagetotal2, pagetotal3, "
    "pagetotal4, spagetotal1, spagetotal2, spagetotal3, spagetotal4, printline, unitecol, unitecol1, unitecol2, "
    "unitecol3, unitecol4, printblankline, printcaption, entercopy, xsjg, xsjgsql, djfield, djcaption";

// A yes/no column holds yes only when it holds true: a number other than 0
// (the template stores 1, older rows may hold -1) or the text "true".
bool settings_flag(const db::Value& value) {
    if (auto number = value.decimal()) return !number->is_zero();
    if (auto* text = value.text_if()) return iequals(trim(*text), "true");
    return false;
}

// Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped. "合计" takes six
// bytes and counts as 2.
std::size_t settings_text_length(const std::string& text) {
    std::size_t characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;
    return characters;
}

// Text that is no whole number becomes a default Value instead of a number. A save has already
// refused such text unless it is blank, so only an empty box ends here; "0" is stored as 0.
db::Value settings_number_value(const std::string& text) {
    auto number = settings_whole_number(text);
    return number ? db::Value(*number) : db::Value();
}

// A flag read from an older -1 goes back as 1 on the next save.
db::Value settings_flag_value(bool flag) { return db::Value(flag ? 1 : 0); }

}  // namespace

std::optional<int> settings_whole_number(const std::string& text) {
    auto number = Decimal::parse(trim(text));
    if (!number) return std::nullopt;
    auto whole = number->to_int64();
    // The range is tested on the 64-bit value before the cast, so 3000000000 gives nullopt instead
    // of a wrapped int.
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*whole);
}

std::optional<DocumentSettings> load_document_settings(db::Connection& connection, const std::string& document_name) {
    auto result = connection.query(std::string("select ") + kSettingsColumns + " from setting where djmc = ? order by ID",
                                   {document_name});
    // With several rows of one name, the one with the lowest ID is used.
    if (result.rows.empty()) return std::nullopt;
    const db::Row& row = result.rows.front();
    auto text = [&](int i) { return row.at(i).text(); };
    DocumentSettings s;
    s.print_mode = text(0);
    s.caption_row = text(1);
    for (int n = 0; n < 3; ++n) s.remarks[n] = text(2 + n);
    s.lines_per_page = text(5);
    s.page_totals = settings_flag(row.at(6));
    for (int n = 0; n < 4; ++n) {
        s.total_columns[n] = text(7 + n);
        s.total_letters[n] = text(11 + n);
    }
    s.frames = settings_flag(row.at(15));
    s.merge_columns = settings_flag(row.at(16));
    for (int n = 0; n < 4; ++n) s.merged_letters[n] = text(17 + n);
    s.blank_lines = settings_flag(row.at(21));
    s.values_only = settings_flag(row.at(22));
    s.copy_on_enter = settings_flag(row.at(23));
    s.sale_price_source = text(24);
    s.sale_price_sql = text(25);
    s.price_field = text(26);
    s.price_caption = text(27);
    return s;
}

// Returns the first objection found: number boxes first, then text lengths. caption_row is left
// out on purpose of the number test, since a save simply skips it when it is no number.
std::string check_document_settings(db::Connection& connection, const DocumentSettings& s) {
    auto whole_or_empty = [](const std::string& text) { return trim(text).empty() || settings_whole_number(text); };
    if (!whole_or_empty(s.lines_per_page)) return "“每页打印行数”必须是整数，设定没有保存。";
    for (int n = 0; n < 4; ++n)
        if (!whole_or_empty(s.total_columns[n]))
            return "“合计列" + std::to_string(n + 1) + "”必须是表格的列号（整数），设定没有保存。";

    // Lengths of the text columns, as the account set's table has them.
    std::vector<std::pair<std::string, const std::string*>> texts = {
        {"打印模式", &s.print_mode}, {"默认销售价格", &s.sale_price_source},
        {"单价字段名称", &s.price_field}, {"单价显示名称", &s.price_caption}};
    const char* columns[] = {"print1", "xsjg", "djfield", "djcaption"};
    // Runs parallel to `texts`: entry i names the column that texts[i] is stored in. Both lists
    // must grow together and in the same order, or a text is measured against another column's
    // length.
    std::vector<std::string> column_names(std::begin(columns), std::end(columns));
    for (int n = 0; n < 3; ++n) {
        texts.emplace_back("页备注" + std::to_string(n + 1), &s.remarks[n]);
        column_names.push_back("printbz" + std::to_string(n + 1));
    }
    for (int n = 0; n < 4; ++n) {
        texts.emplace_back("合计写入列" + std::to_string(n + 1), &s.total_letters[n]);
        column_names.push_back("spagetotal" + std::to_string(n + 1));
        texts.emplace_back("合并列" + std::to_string(n + 1), &s.merged_letters[n]);
        column_names.push_back("unitecol" + std::to_string(n + 1));
    }
    auto table = connection.table_def("setting");
    // Without a table definition there are no lengths to compare with, and the settings pass.
    if (!table) return "";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const db::ColumnDef* column = table->column(column_names[i]);
        // Only a text column with a positive declared length sets a limit.
        if (!column || column->type.kind != db::ColumnType::Kind::Text || column->type.length <= 0) continue;
        if (settings_text_length(*texts[i].second) > static_cast<std::size_t>(column->type.length))
            return "“" + texts[i].first + "”最多" + std::to_string(column->type.length) + "个字，设定没有保存。";
    }
    return "";
}

// sale_price_sql is not among the written columns, so xsjgsql keeps its stored value whatever the
// struct holds.
void save_document_settings(db::Connection& connection, const std::string& document_name,
                            const DocumentSettings& s) {
    std::string refusal = check_document_settings(connection, s);
    if (!refusal.empty()) throw SettingsRefused(refusal);

    db::Transaction transaction(connection);
    // An update that matches no row is no error in SQL, so the row is looked up first to turn a
    // missing one into a refusal.
    auto exists = connection.query("select djmc from setting where djmc = ?", {document_name});
    if (exists.rows.empty())
        throw SettingsRefused("系统设定表中没有“" + document_name + "”的设定记录，设定没有保存。");

    std::string sql =
        "update setting set print1 = ?, printbz1 = ?, printbz2 = ?, printbz3 = ?, xsjg = ?, djcaption = ?, "
        "djfield = ?, printrow = ?, pagetotal = ?, pagetotal1 = ?, pagetotal2 = ?, pagetotal3 = ?, pagetotal4 = ?, "
        "spagetotal1 = ?, spagetotal2 = ?, spagetotal3 = ?, spagetotal4 = ?, printline = ?, unitecol = ?, "
        "unitecol1 = ?, unitecol2 = ?, unitecol3 = ?, unitecol4 = ?, printblankline = ?, printcaption = ?, "
        "entercopy = ?";
    // The parameters follow the question marks of the statement above in order: nine here, then
    // seventeen pushed below, 26 in all. A column added to the text needs its value at the same
    // place.
    db::Params params = {s.print_mode, s.remarks[0], s.remarks[1], s.remarks[2], s.sale_price_source,
                         s.price_caption, s.price_field, settings_number_value(s.lines_per_page),
                         settings_flag_value(s.page_totals)};
    for (auto& column : s.total_columns) params.push_back(settings_number_value(column));
    for (auto& letter : s.total_letters) params.push_back(letter);
    params.push_back(settings_flag_value(s.frames));
    params.push_back(settings_flag_value(s.merge_columns));
    for (auto& letter : s.merged_letters) params.push_back(letter);
    params.push_back(settings_flag_value(s.blank_lines));
    params.push_back(settings_flag_value(s.values_only));
    params.push_back(settings_flag_value(s.copy_on_enter));
    // The page-head rows change only to a whole number; other text keeps
    // the stored value.
    if (auto caption_row = settings_whole_number(s.caption_row)) {
        sql += ", print2 = ?";
        params.push_back(*caption_row);
    }
    // The name is bound last, after the optional print2, so it is parameter 27 or 28.
    sql += " where djmc = ?";
    params.push_back(document_name);
    connection.execute(sql, params);
    transaction.commit();
}

// Rows without a caption are skipped; equal captions are not merged.
std::vector<std::string> sale_price_sources(db::Connection& connection) {
    std::vector<std::string> sources = {kPriceFromHistory, kPriceFromCustomerList};
    for (auto& row : connection.query("select pricecaption from saleprice order by ID").rows)
        if (!row.at(0).is_null()) sources.push_back(row.at(0).text());
    return sources;
}

bool fill_line_salesmen(db::Connection& connection, const std::string& settings_name) {
    const kinds::DocumentKind* kind = kinds::find_kind_by_settings_name(settings_name);
    // An unknown settings name and a kind without a salesman column end the same way, before any
    // transaction is opened.
    if (!kind || kind->rules.salesman_column.empty()) return false;
    const std::string salesman = connection.quote_identifier(kind->rules.salesman_column);
    db::Transaction transaction(connection);
    // Table and column names cannot be bound as parameters, so they go into the statement quoted;
    // the values below are bound.
    auto headers = connection.query("select dh, " + salesman + " from " + connection.quote_identifier(kind->header_table) +
                                    " order by ID");
    for (auto& row : headers.rows) {
        // A header without a number has no lines to match.
        if (row.at(0).is_null()) continue;
        // One update per header. The number is trimmed before the comparison, so lines are found
        // by the trimmed dh.
        connection.execute("update " + connection.quote_identifier(kind->lines_table) + " set " + salesman +
                               " = ? where dh = ?",
                           {trim(row.at(1).text()), trim(row.at(0).text())});
    }
    // Committed once after the last header, so a failure midway does not leave half the documents
    // filled.
    transaction.commit();
    return true;
}

}  // namespace morvantis::printing
