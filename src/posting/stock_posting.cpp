#include "posting/stock_posting.h"

#include <cstdint>
#include <stdexcept>

#include "common/date_text.h"
#include "common/text.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "kinds/stock_facet.h"
#include "platform/db/connection.h"
#include "posting/stock_balance.h"

namespace morvantis::posting {

namespace {

using kinds::Direction;

// A typed cost must fit a unit-cost column, numeric(20,6).
const Decimal kLargestUnitCost = Decimal::from("99999999999999.999999");

enum class Action { Post, Repost, Unpost };

const char* action_word(Action action) {
    return action == Action::Unpost ? "反入帐" : "入帐";
}

const kinds::StockPosting& stock_of(const kinds::DocumentKind& kind) {
    if (!kind.stock) throw std::invalid_argument(kind.kind + "不过库存帐");
    return *kind.stock;
}

// The header record, as the posting reads it by column name.
struct Header {
    std::string number;                   // the trimmed number the caller gave
    std::vector<std::string> warehouses;  // of each pass, trimmed
    std::string type;                     // `djlx`, trimmed
    std::optional<std::string> date;      // `rq` as "YYYY-MM-DD", when it holds a date
    std::string state;                    // `rzzt`, trimmed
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
    Decimal cost_price;  // the issue cost the line keeps, 0 when the kind keeps none
};

struct Lines {
    std::vector<Line> rows;
    bool has_state = false;  // the lines table carries `rzzt`
};

class Fields {
public:
    Fields(const db::ResultSet& set, const db::Row& row) : set_(set), row_(row) {}
    const db::Value* value(std::string_view column) const {
        int index = set_.column_index(column);
        return index < 0 ? nullptr : &row_[index];
    }
    std::string text(std::string_view column) const {
        const db::Value* v = value(column);
        return v ? v->text() : std::string();
    }
    std::optional<std::string> optional_text(std::string_view column) const {
        const db::Value* v = value(column);
        if (!v || v->is_null()) return std::nullopt;
        return v->text();
    }
    Decimal number(std::string_view column) const {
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

std::optional<Header> read_header(db::Connection& connection, const kinds::DocumentKind& kind,
                                  const std::string& number) {
    const kinds::StockPosting& stock = stock_of(kind);
    Header header;
    header.number = trim(number);
    auto rows = connection.query(
        "select * from " + table_name(connection, kind.header_table) + " where dh=? order by ID", {header.number});
    if (rows.rows.empty()) return std::nullopt;
    Fields fields(rows, rows.rows.front());
    header.id = fields.id();
    for (const kinds::StockPass& pass : stock.passes) header.warehouses.push_back(trim(fields.text(pass.warehouse_column)));
    header.type = trim(fields.text("djlx"));
    header.state = trim(fields.text("rzzt"));
    if (auto date = parse_date(fields.text("rq"))) header.date = format_date(*date);
    if (stock.has_product()) {
        header.product = trim(fields.text("zzxh"));
        header.product_attributes = {fields.optional_text("zzpp"), fields.optional_text("zzgg"),
                                     fields.optional_text("zzsh"), fields.optional_text("zzjb"),
                                     fields.optional_text("zzdw")};
        header.product_quantity = fields.number("zzsl");
        header.product_amount = fields.number("zje");
    }
    return header;
}

Lines read_lines(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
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
        if (kind.issue_cost) line.cost_price = fields.number(kind.issue_cost->line_price);
        lines.rows.push_back(std::move(line));
    }
    return lines;
}

// The ledger kind of a pass's rows; throws InvalidType for a document of a
// type the kind does not post.
std::string_view lines_ledger_kind(const kinds::DocumentKind& kind, const kinds::StockPass& pass,
                                   const Header& header, Action action) {
    const kinds::StockPosting& stock = *kind.stock;
    if (!stock.has_types()) return pass.ledger;
    if (header.type == stock.normal_type) return pass.ledger;
    if (header.type == stock.return_type) return pass.return_ledger;
    std::string word = action_word(action);
    std::string allowed = "只有\"" + std::string(stock.normal_type) + "\"和\"" + std::string(stock.return_type) +
                          "\"可以" + word + "！";
    if (header.type.empty())
        throw PostingRefused(PostingRefused::Reason::InvalidType, kind.kind + "没有单据类型，" + allowed);
    throw PostingRefused(PostingRefused::Reason::InvalidType,
                         kind.kind + "的单据类型为\"" + header.type + "\"，" + allowed);
}

// Reads the header and runs every check that refuses the operation. Runs
// inside the operation's transaction, after the balance table is locked,
// so two clients cannot both pass the state check of one document.
struct Checked {
    Header header;
    std::vector<std::string_view> ledger_kinds;  // of each pass
};

Checked check_document(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                       Action action) {
    auto header = read_header(connection, kind, number);
    if (!header)
        throw PostingRefused(PostingRefused::Reason::NoDocument, "找不到单号为" + trim(number) + "的" + kind.kind + "！");
    if (action == Action::Post && kinds::is_posted_state(header->state))
        throw PostingRefused(PostingRefused::Reason::AlreadyPosted, kAlreadyPostedMessage);
    if (action == Action::Unpost && !kinds::is_posted_state(header->state))
        throw PostingRefused(PostingRefused::Reason::NotPosted, kNotPostedMessage);
    Checked checked;
    for (const kinds::StockPass& pass : kind.stock->passes)
        checked.ledger_kinds.push_back(lines_ledger_kind(kind, pass, *header, action));
    for (const std::string& warehouse : header->warehouses)
        if (warehouse.empty())
            throw PostingRefused(PostingRefused::Reason::NoWarehouse,
                                 std::string("仓库为空，不能") + action_word(action) + "！");
    checked.header = std::move(*header);
    return checked;
}

// Opens the operation's transaction, locks the balances and checks the
// document. A refusal ends the transaction without writing and leaves a
// caller's transaction usable.
Checked begin_checked(db::Connection& connection, db::Transaction& transaction, const kinds::DocumentKind& kind,
                      const std::string& number, Action action) {
    stock_of(kind);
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

void set_posting_state(db::Connection& connection, const kinds::DocumentKind& kind, const Header& header,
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

// Walks each pass of the document's lines through the pass's warehouse,
// then the header's product through the first pass's warehouse: every line
// with a goods model and a product with one have their balance row moved
// (`move_line`, `move_product`) and stored; the lines and the product get
// their ledger rows (negated for a mirror), also a line without goods.
template <class MoveLine, class MoveProduct>
PostingResult move_document(db::Connection& connection, const kinds::DocumentKind& kind, const Checked& checked,
                            const Lines& lines, bool mirror, MoveLine move_line, MoveProduct move_product) {
    const kinds::StockPosting& stock = *kind.stock;
    const Header& header = checked.header;
    PostingResult result;
    for (std::size_t p = 0; p < stock.passes.size(); ++p) {
        const std::string& warehouse = header.warehouses[p];
        for (const Line& line : lines.rows) {
            if (line.goods.empty()) continue;
            BalanceRow row = find_or_start_balance(connection, warehouse, line.goods, line.attributes);
            move_line(stock.passes[p].direction, line, row);
            store_balance(connection, row);
            ++result.lines_moved;
        }
        result.ledger_rows += append_ledger_rows(connection, kind.lines_table, checked.ledger_kinds[p], warehouse,
                                                 header, false, mirror);
    }
    if (stock.has_product()) {
        const std::string& warehouse = header.warehouses.front();
        if (!header.product.empty()) {
            BalanceRow row = find_or_start_balance(connection, warehouse, header.product, header.product_attributes);
            move_product(stock.passes.front().direction, row);
            store_balance(connection, row);
        }
        result.ledger_rows += append_ledger_rows(connection, kind.header_table, stock.product_ledger, warehouse,
                                                 header, true, mirror);
    }
    return result;
}

PostingResult post(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                   const IssueCostPrompt& ask_cost, Action action) {
    db::Transaction transaction(connection);
    Checked checked = begin_checked(connection, transaction, kind, number, action);
    const Header& header = checked.header;
    const kinds::IssueCost* kept_cost = kind.issue_cost;
    Lines lines = read_lines(connection, kind, header.number);
    Decimal cost_total;
    auto move_line = [&](Direction direction, const Line& line, BalanceRow& row) {
        if (direction == Direction::Receipt) {
            receive(row, line.quantity, line.amount);
        } else {
            Decimal cost = row.xydj.rounded(6);
            if (cost.is_zero()) cost = ask_issue_cost(ask_cost, row.xh);
            issue(row, line.quantity, cost);
            if (kept_cost) {
                cost_total += cost * line.quantity;
                connection.execute("update " + table_name(connection, kind.lines_table) + " set " +
                                       connection.quote_identifier(kept_cost->line_price) + "=? where ID=?",
                                   {cost, line.id});
            }
        }
        row.rq = header.date;
    };
    auto move_product = [&](Direction lines_direction, BalanceRow& row) {
        // The assembly's product comes in at the document's amount; the
        // split's goes out at its own average, without a cost question.
        if (lines_direction == Direction::Issue)
            receive(row, header.product_quantity, header.product_amount);
        else
            issue_at_average(row, header.product_quantity, header.product_amount);
        row.rq = header.date;
    };
    PostingResult result = move_document(connection, kind, checked, lines, false, move_line, move_product);
    if (kept_cost) {
        result.cost_total = cost_total.rounded(2);
        connection.execute("update " + table_name(connection, kind.header_table) + " set " +
                               connection.quote_identifier(kept_cost->header_total) + "=? where dh=?",
                           {db::Value(*result.cost_total), db::Value(header.number)});
    }
    set_posting_state(connection, kind, header, lines, kinds::kPosted);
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

Decimal issue_cost_from_answer(const std::optional<std::string>& answer) {
    if (!answer) return Decimal().rounded(6);
    auto number = Decimal::parse(*answer);
    if (!number) return Decimal().rounded(6);
    Decimal cost = number->rounded(6);
    if (cost > kLargestUnitCost || cost < -kLargestUnitCost)
        throw PostingRefused(PostingRefused::Reason::InvalidCost, "成本单价" + trim(*answer) + "超出范围，不能入帐！");
    return cost;
}

PostingResult post_stock_document(db::Connection& connection, const kinds::DocumentKind& kind,
                                  const std::string& number, const IssueCostPrompt& ask_cost) {
    return post(connection, kind, number, ask_cost, Action::Post);
}

PostingResult repost_stock_document_quietly(db::Connection& connection, const kinds::DocumentKind& kind,
                                            const std::string& number, const IssueCostPrompt& ask_cost) {
    return post(connection, kind, number, ask_cost, Action::Repost);
}

PostingResult unpost_stock_document(db::Connection& connection, const kinds::DocumentKind& kind,
                                    const std::string& number) {
    db::Transaction transaction(connection);
    Checked checked = begin_checked(connection, transaction, kind, number, Action::Unpost);
    const Header& header = checked.header;
    Lines lines = read_lines(connection, kind, header.number);
    // A row made here gets no date: nothing was posted to it today.
    auto move_line = [&](Direction direction, const Line& line, BalanceRow& row) {
        if (direction == Direction::Receipt)
            take_back_receipt(row, line.quantity, line.amount);
        else
            // An issued line comes back at the cost it went out at, when the
            // kind keeps it; an assembly component at its price.
            take_back_issue(row, line.quantity, kind.issue_cost ? line.cost_price : line.price);
    };
    auto move_product = [&](Direction lines_direction, BalanceRow& row) {
        if (lines_direction == Direction::Issue)
            issue_at_amount(row, header.product_quantity, header.product_amount);
        else
            receive(row, header.product_quantity, header.product_amount);
    };
    PostingResult result = move_document(connection, kind, checked, lines, true, move_line, move_product);
    set_posting_state(connection, kind, header, lines, kinds::kNotPosted);
    transaction.commit();
    return result;
}

std::vector<std::string> posted_documents(db::Connection& connection, const kinds::DocumentKind& kind) {
    std::vector<std::string> numbers;
    auto rows = connection.query("select distinct dh from " + table_name(connection, kind.header_table) +
                                     " where rzzt=? and dh is not null order by dh",
                                 {kinds::kPosted});
    for (const db::Row& row : rows.rows) numbers.push_back(trim(row[0].text()));
    return numbers;
}

}  // namespace morvantis::posting
