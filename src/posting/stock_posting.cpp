#include "posting/stock_posting.h"

#include <cstdint>

#include "common/date_text.h"
#include "common/text.h"
#include "forms/document_lines.h"
#include "platform/db/connection.h"
#include "posting/stock_balance.h"

namespace morvantis::posting {

namespace {

// A typed cost must fit a unit-cost column, numeric(20,6).
const Decimal kLargestUnitCost = Decimal::from("99999999999999.999999");

enum class Action { Post, Repost, Unpost };

const char* action_word(Action action) {
    return action == Action::Unpost ? "反入帐" : "入帐";
}

bool is_stock_out(const StockDocumentKind& kind) {
    return kind.header_table == kStockOut.header_table;
}

// The header record, as the posting reads it by column name.
struct Header {
    std::string number;               // the trimmed number the caller gave
    std::string warehouse;            // `ck`, trimmed
    std::string type;                 // `djlx`, trimmed
    std::optional<std::string> date;  // `rq` as "YYYY-MM-DD", when it holds a date
    std::string state;                // `rzzt`, trimmed
    std::int64_t id = 0;
    // Assembly and split: the product.
    std::string product;  // `zzxh`, trimmed
    GoodsAttributes product_attributes;
    Decimal product_quantity;  // `zzsl`
    Decimal product_amount;    // `zje`
};

struct Line {
    std::int64_t id = 0;
    std::string goods;  // `xh`, trimmed
    GoodsAttributes attributes;
    Decimal quantity;    // `sl`
    Decimal amount;      // `je`
    Decimal price;       // `dj`
    Decimal cost_price;  // `cbdj` (stock-out)
};

struct Lines {
    std::vector<Line> rows;
    bool has_state = false;  // the lines table carries `rzzt`
};

class Fields {
public:
    Fields(const db::ResultSet& set, const db::Row& row) : set_(set), row_(row) {}
    const db::Value* value(const char* column) const {
        int index = set_.column_index(column);
        return index < 0 ? nullptr : &row_[index];
    }
    std::string text(const char* column) const {
        const db::Value* v = value(column);
        return v ? v->text() : std::string();
    }
    std::optional<std::string> optional_text(const char* column) const {
        const db::Value* v = value(column);
        if (!v || v->is_null()) return std::nullopt;
        return v->text();
    }
    Decimal number(const char* column) const {
        const db::Value* v = value(column);
        return v ? v->decimal_or_zero() : Decimal();
    }
    std::int64_t id() const {
        const db::Value* v = value("ID");
        return v ? v->integer().value_or(0) : 0;
    }

private:
    const db::ResultSet& set_;
    const db::Row& row_;
};

std::string table_name(db::Connection& connection, std::string_view table) {
    return connection.quote_identifier(table);
}

std::optional<Header> read_header(db::Connection& connection, const StockDocumentKind& kind,
                                  const std::string& number) {
    Header header;
    header.number = trim(number);
    auto rows = connection.query(
        "select * from " + table_name(connection, kind.header_table) + " where dh=? order by ID", {header.number});
    if (rows.rows.empty()) return std::nullopt;
    Fields fields(rows, rows.rows.front());
    header.id = fields.id();
    header.warehouse = trim(fields.text("ck"));
    header.type = trim(fields.text("djlx"));
    header.state = trim(fields.text("rzzt"));
    if (auto date = parse_date(fields.text("rq"))) header.date = format_date(*date);
    if (kind.has_product()) {
        header.product = trim(fields.text("zzxh"));
        header.product_attributes = {fields.optional_text("zzpp"), fields.optional_text("zzgg"),
                                     fields.optional_text("zzsh"), fields.optional_text("zzjb"),
                                     fields.optional_text("zzdw")};
        header.product_quantity = fields.number("zzsl");
        header.product_amount = fields.number("zje");
    }
    return header;
}

Lines read_lines(db::Connection& connection, const StockDocumentKind& kind, const std::string& number) {
    auto rows = connection.query(
        "select * from " + table_name(connection, kind.lines_table) + " where dh=? order by ID", {number});
    Lines lines;
    lines.has_state = rows.column_index("rzzt") >= 0;
    for (const db::Row& row : rows.rows) {
        Fields fields(rows, row);
        Line line;
        line.id = fields.id();
        line.goods = trim(fields.text("xh"));
        line.attributes = {fields.optional_text("pp"), fields.optional_text("gg"), fields.optional_text("sh"),
                           fields.optional_text("jb"), fields.optional_text("dw")};
        line.quantity = fields.number("sl");
        line.amount = fields.number("je");
        line.price = fields.number("dj");
        line.cost_price = fields.number("cbdj");
        lines.rows.push_back(std::move(line));
    }
    return lines;
}

// The ledger kind of the document's lines; throws InvalidType for a
// stock-in or stock-out of a type that has none.
std::string_view lines_ledger_kind(const StockDocumentKind& kind, const Header& header, Action action) {
    if (kind.normal_type.empty()) return kind.normal_ledger;
    if (header.type == kind.normal_type) return kind.normal_ledger;
    if (header.type == kind.return_type) return kind.return_ledger;
    std::string word = action_word(action);
    std::string allowed =
        "只有\"" + std::string(kind.normal_type) + "\"和\"" + std::string(kind.return_type) + "\"可以" + word + "！";
    if (header.type.empty())
        throw PostingRefused(PostingRefused::Reason::InvalidType, std::string(kind.name) + "没有单据类型，" + allowed);
    throw PostingRefused(PostingRefused::Reason::InvalidType,
                         std::string(kind.name) + "的单据类型为\"" + header.type + "\"，" + allowed);
}

// Reads the header and runs every check that refuses the operation. Runs
// inside the operation's transaction, after the balance table is locked,
// so two clients cannot both pass the state check of one document.
struct Checked {
    Header header;
    std::string_view ledger_kind;
};

Checked check_document(db::Connection& connection, const StockDocumentKind& kind, const std::string& number,
                       Action action) {
    auto header = read_header(connection, kind, number);
    if (!header)
        throw PostingRefused(PostingRefused::Reason::NoDocument,
                             "找不到单号为" + trim(number) + "的" + std::string(kind.name) + "！");
    if (action == Action::Post && header->state == kPosted)
        throw PostingRefused(PostingRefused::Reason::AlreadyPosted, kAlreadyPostedMessage);
    if (action == Action::Unpost && header->state != kPosted)
        throw PostingRefused(PostingRefused::Reason::NotPosted, kNotPostedMessage);
    std::string_view ledger_kind = lines_ledger_kind(kind, *header, action);
    if (header->warehouse.empty())
        throw PostingRefused(PostingRefused::Reason::NoWarehouse,
                             std::string("仓库为空，不能") + action_word(action) + "！");
    return {std::move(*header), ledger_kind};
}

// Opens the operation's transaction, locks the balances and checks the
// document. A refusal ends the transaction without writing and leaves a
// caller's transaction usable.
Checked begin_checked(db::Connection& connection, db::Transaction& transaction, const StockDocumentKind& kind,
                      const std::string& number, Action action) {
    connection.lock_table_for_update("spdamx");
    try {
        return check_document(connection, kind, number, action);
    } catch (const PostingRefused&) {
        transaction.commit();  // nothing written: only the reads end
        throw;
    }
}

// One insert-select per document part, in source order. The ledger row
// takes the warehouse whose balance moved, so the ledger replays into the
// same balance rows.
int append_ledger_rows(db::Connection& connection, std::string_view source_table, std::string_view zy,
                       const std::string& warehouse, const Header& header, bool product, bool mirror) {
    std::string sign = mirror ? "-" : "";
    std::string columns =
        product ? "ZZXH, " + sign + "ZZSL, DWCB, " + sign + "ZJE" : "xh, " + sign + "sl, dj, " + sign + "je";
    // The product's row comes from the header record itself, the lines' from the document's lines.
    std::string sql =
        "insert into sptz (ck, zy, dh, ydh, xh, sl, dj, je, jcsl, JCDj, jcje, xh_id) "
        "select ?, ?, dh, ydh, " +
        columns + ", 0, 0, 0, ID from " + table_name(connection, source_table) +
        (product ? " where ID=?" : " where dh=? order by ID");
    db::Value source = product ? db::Value(header.id) : db::Value(header.number);
    return static_cast<int>(connection.execute(sql, {db::Value(warehouse), db::Value(std::string(zy)), source}));
}

void set_posting_state(db::Connection& connection, const StockDocumentKind& kind, const Header& header,
                       const Lines& lines, const char* state) {
    connection.execute("update " + table_name(connection, kind.header_table) + " set rzzt=? where dh=?",
                       {state, header.number});
    if (lines.has_state)
        connection.execute("update " + table_name(connection, kind.lines_table) + " set rzzt=? where dh=?",
                           {state, header.number});
}

Decimal ask_issue_cost(const IssueCostPrompt& ask_cost, const std::string& goods) {
    if (!ask_cost) return Decimal().rounded(6);
    return issue_cost_from_answer(ask_cost(goods));
}

PostingResult post(db::Connection& connection, const StockDocumentKind& kind, const std::string& number,
                   const IssueCostPrompt& ask_cost, Action action) {
    db::Transaction transaction(connection);
    auto [header, ledger_kind] = begin_checked(connection, transaction, kind, number, action);
    PostingResult result;
    Lines lines = read_lines(connection, kind, header.number);
    const bool stock_out = is_stock_out(kind);
    Decimal cost_total;
    for (const Line& line : lines.rows) {
        // A line without goods moves no balance; it still gets its ledger row.
        if (line.goods.empty()) continue;
        BalanceRow row = find_or_start_balance(connection, header.warehouse, line.goods, line.attributes);
        if (kind.lines == Direction::Receipt) {
            receive(row, line.quantity, line.amount);
        } else {
            Decimal cost = row.xydj.rounded(6);
            if (cost.is_zero()) cost = ask_issue_cost(ask_cost, row.xh);
            issue(row, line.quantity, cost);
            if (stock_out) {
                cost_total += cost * line.quantity;
                connection.execute("update " + table_name(connection, kind.lines_table) + " set cbdj=? where ID=?",
                                   {cost, line.id});
            }
        }
        row.rq = header.date;
        store_balance(connection, row);
        ++result.lines_moved;
    }
    result.ledger_rows +=
        append_ledger_rows(connection, kind.lines_table, ledger_kind, header.warehouse, header, false, false);
    if (kind.has_product()) {
        if (!header.product.empty()) {
            BalanceRow row =
                find_or_start_balance(connection, header.warehouse, header.product, header.product_attributes);
            // The assembly's product comes in at the document's amount; the
            // split's goes out at its own average, without a cost question.
            if (kind.lines == Direction::Issue)
                receive(row, header.product_quantity, header.product_amount);
            else
                issue_at_average(row, header.product_quantity, header.product_amount);
            row.rq = header.date;
            store_balance(connection, row);
        }
        result.ledger_rows += append_ledger_rows(connection, kind.header_table, kind.product_ledger, header.warehouse,
                                                 header, true, false);
    }
    if (stock_out) {
        result.cost_total = cost_total.rounded(2);
        connection.execute("update " + table_name(connection, kind.header_table) + " set cbje=? where dh=?",
                           {db::Value(*result.cost_total), db::Value(header.number)});
    }
    set_posting_state(connection, kind, header, lines, kPosted);
    transaction.commit();
    return result;
}

}  // namespace

std::string issue_cost_prompt(const std::string& goods_model) {
    return "型号:" + goods_model + "成本单价为零，请重新输入成本单价：";
}

bool batch_repost_access_granted(const std::optional<std::string>& answer) {
    return answer && *answer == kBatchRepostAccessCode;
}

std::string_view direction_text(Direction direction) {
    return direction == Direction::Receipt ? "+" : "-";
}

const StockDocumentKind* find_stock_document_kind(std::string_view header_table) {
    for (const StockDocumentKind* kind : {&kStockIn, &kStockOut, &kAssembly, &kSplit})
        if (iequals(kind->header_table, header_table)) return kind;
    return nullptr;
}

Decimal issue_cost_from_answer(const std::optional<std::string>& answer) {
    if (!answer) return Decimal().rounded(6);
    auto number = Decimal::parse(*answer);
    if (!number) return Decimal().rounded(6);
    Decimal cost = number->rounded(6);
    if (cost > kLargestUnitCost || cost < -kLargestUnitCost)
        throw PostingRefused(PostingRefused::Reason::InvalidCost, "成本单价" + trim(*answer) + "超出范围，不能入帐！");
    return cost;
}

PostingResult post_stock_document(db::Connection& connection, const StockDocumentKind& kind, const std::string& number,
                                  const IssueCostPrompt& ask_cost) {
    return post(connection, kind, number, ask_cost, Action::Post);
}

PostingResult repost_stock_out_document_quietly(db::Connection& connection, const std::string& number,
                                                const IssueCostPrompt& ask_cost) {
    return post(connection, kStockOut, number, ask_cost, Action::Repost);
}

PostingResult unpost_stock_document(db::Connection& connection, const StockDocumentKind& kind,
                                    const std::string& number) {
    db::Transaction transaction(connection);
    auto [header, ledger_kind] = begin_checked(connection, transaction, kind, number, Action::Unpost);
    PostingResult result;
    Lines lines = read_lines(connection, kind, header.number);
    const bool stock_out = is_stock_out(kind);
    for (const Line& line : lines.rows) {
        if (line.goods.empty()) continue;
        // A row made here gets no date: nothing was posted to it today.
        BalanceRow row = find_or_start_balance(connection, header.warehouse, line.goods, line.attributes);
        if (kind.lines == Direction::Receipt) {
            take_back_receipt(row, line.quantity, line.amount);
        } else {
            // A stock-out line comes back at the cost it was issued at; an
            // assembly component, which keeps no issue cost, at its price.
            take_back_issue(row, line.quantity, stock_out ? line.cost_price : line.price);
        }
        store_balance(connection, row);
        ++result.lines_moved;
    }
    result.ledger_rows +=
        append_ledger_rows(connection, kind.lines_table, ledger_kind, header.warehouse, header, false, true);
    if (kind.has_product()) {
        if (!header.product.empty()) {
            BalanceRow row =
                find_or_start_balance(connection, header.warehouse, header.product, header.product_attributes);
            if (kind.lines == Direction::Issue)
                issue_at_amount(row, header.product_quantity, header.product_amount);
            else
                receive(row, header.product_quantity, header.product_amount);
            store_balance(connection, row);
        }
        result.ledger_rows += append_ledger_rows(connection, kind.header_table, kind.product_ledger, header.warehouse,
                                                 header, true, true);
    }
    set_posting_state(connection, kind, header, lines, kNotPosted);
    transaction.commit();
    return result;
}

std::optional<std::string> stored_posting_state(db::Connection& connection, const StockDocumentKind& kind,
                                                const std::string& number) {
    return forms::stored_posting_state(connection, kind.header_table, number);
}

std::vector<std::string> posted_stock_out_documents(db::Connection& connection) {
    std::vector<std::string> numbers;
    auto rows = connection.query("select distinct dh from CCD1 where rzzt=? and dh is not null order by dh", {kPosted});
    for (const db::Row& row : rows.rows) numbers.push_back(trim(row[0].text()));
    return numbers;
}

}  // namespace morvantis::posting
