#include "stock/stock_posting.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>

#include "common/date_text.h"
#include "common/text.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "kinds/stock_facet.h"
#include "platform/db/bind_marks.h"
#include "platform/db/connection.h"
#include "platform/db/row_updates.h"
#include "stock/stock_book.h"
#include "stock/ledger_movements.h"
#include "stock/stock_balance.h"

namespace morvantis::stock {

// Named, not anonymous: the planned movement the header hands out holds them.
namespace stock_posting_detail {

using kinds::Direction;

// The header column of the document type (单据类型), which a posting kind
// with types reads.
constexpr std::string_view kTypeColumn = "djlx";

// A typed cost must fit a unit-cost column, numeric(20,6).
const Decimal kLargestUnitCost = Decimal::from("99999999999999.999999");

using Action = StockAction;

const char* action_word(Action action) {
    return action == Action::Unpost ? "反入帐" : "入帐";
}

const kinds::StockPosting& stock_of(const kinds::DocumentKind& kind) {
    if (!kind.stock) throw std::invalid_argument(kind.kind + "不过库存帐");
    return *kind.stock;
}

class Fields {
public:
    Fields(const db::ResultSet& set, const db::Row& row) : set_(set), row_(row) {}
    db::Value value(std::string_view column) const {
        int index = set_.column_index(column);
        return index < 0 ? db::Value() : row_[index];
    }
    std::string text(std::string_view column) const { return value(column).text(); }
    std::optional<std::string> optional_text(std::string_view column) const {
        db::Value v = value(column);
        if (v.is_null()) return std::nullopt;
        return v.text();
    }
    Decimal number(std::string_view column) const { return value(column).decimal_or_zero(); }
    std::int64_t id() const { return value("ID").integer().value_or(0); }
    bool has(std::string_view column) const { return set_.column_index(column) >= 0; }

private:
    const db::ResultSet& set_;
    const db::Row& row_;
};

// What a ledger row copies from its source as stored: the number, the
// source number, the goods model, quantity, price and amount.
struct LedgerSource {
    db::Value dh, ydh, xh, sl, dj, je;
    std::int64_t id = 0;
};

// The header record, as the posting reads it by column name.
struct Header {
    std::string number;                   // the trimmed number the caller gave
    std::vector<std::string> warehouses;  // of each pass, trimmed
    std::string type;                     // `djlx`, trimmed
    std::optional<std::string> date;      // `rq` as "YYYY-MM-DD", when it holds a date
    // Assembly and split: the product.
    std::string product;  // `zzxh`, trimmed
    GoodsAttributes product_attributes;
    Decimal product_quantity;  // `zzsl`
    Decimal product_amount;    // `zje`
    LedgerSource product_source;
};

struct Line {
    std::string goods;  // `xh`, trimmed
    GoodsAttributes attributes;
    Decimal quantity;    // `sl`
    Decimal amount;      // `je`
    Decimal price;       // `dj`
    Decimal kept_cost;   // the issue cost the line keeps, 0 when the kind keeps none
    LedgerSource source;
};

struct Document {
    Header header;
    std::vector<Line> lines;
    std::vector<std::string_view> ledger_kinds;  // of each pass
};

std::string table_name(db::Connection& connection, std::string_view table) {
    return connection.quote_identifier(table);
}

// The select list that reads the `wanted` columns of `table` by name, just
// those the table has (the connection keeps the catalogue in memory), as
// converting every column of every row costs more than the posting's own
// statements. A column the table lacks is left out, and reads as absent.
std::string select_list(db::Connection& connection, std::string_view table,
                        const std::vector<std::string_view>& wanted) {
    const auto def = db::require_shared_table_def(connection, table);
    std::string list;
    for (std::string_view column : wanted)
        if (const db::ColumnDef* found = def->column(column))
            list += (list.empty() ? "" : ", ") + connection.quote_identifier(found->name);
    return list.empty() ? "*" : list;
}

// The select of the header's columns that the posting reads, by number.
db::Connection::BatchStatement header_select(db::Connection& connection, const kinds::DocumentKind& kind,
                                             const std::string& number) {
    const kinds::StockPosting& stock = stock_of(kind);
    std::vector<std::string_view> wanted{kTypeColumn, "rq"};
    for (const kinds::StockPass& pass : stock.passes) wanted.push_back(pass.warehouse_column);
    if (stock.has_product())
        wanted.insert(wanted.end(),
                      {"zzxh", "zzpp", "zzgg", "zzsh", "zzjb", "zzdw", "zzsl", "zje", "dh", "ydh", "dwcb", "ID"});
    return {"select " + select_list(connection, kind.header_table, wanted) + " from " +
                table_name(connection, kind.header_table) + " where dh=? order by ID",
            {number}};
}

std::optional<Header> read_header(const kinds::DocumentKind& kind, const std::string& number,
                                  const db::ResultSet& rows) {
    const kinds::StockPosting& stock = stock_of(kind);
    Header header;
    header.number = number;
    if (rows.rows.empty()) return std::nullopt;
    Fields fields(rows, rows.rows.front());
    for (const kinds::StockPass& pass : stock.passes) header.warehouses.push_back(trim(fields.text(pass.warehouse_column)));
    header.type = trim(fields.text(kTypeColumn));
    if (auto date = parse_date(fields.text("rq"))) header.date = format_date(*date);
    if (stock.has_product()) {
        header.product = trim(fields.text("zzxh"));
        header.product_attributes = {fields.optional_text("zzpp"), fields.optional_text("zzgg"),
                                     fields.optional_text("zzsh"), fields.optional_text("zzjb"),
                                     fields.optional_text("zzdw")};
        header.product_quantity = fields.number("zzsl");
        header.product_amount = fields.number("zje");
        header.product_source = {fields.value("dh"),   fields.value("ydh"),  fields.value("zzxh"), fields.value("zzsl"),
                                 fields.value("dwcb"), fields.value("zje"), fields.id()};
    }
    return header;
}

// The select of the lines' columns that the posting reads, by number.
db::Connection::BatchStatement lines_select(db::Connection& connection, const kinds::DocumentKind& kind,
                                            const std::string& number) {
    std::vector<std::string_view> wanted{"xh", "pp", "gg", "sh", "jb", "dw", "sl", "je", "dj", "dh", "ydh", "ID"};
    if (kind.issue_cost) wanted.push_back(kind.issue_cost->line_price);
    return {"select " + select_list(connection, kind.lines_table, wanted) + " from " +
                table_name(connection, kind.lines_table) + " where dh=? order by ID",
            {number}};
}

void read_lines(const kinds::DocumentKind& kind, const db::ResultSet& rows, Document& document) {
    // Each column found once for all the lines; a column the table lacks reads as null.
    auto at = [&](std::string_view column) { return rows.column_index(column); };
    const int xh = at("xh"), pp = at("pp"), gg = at("gg"), sh = at("sh"), jb = at("jb"), dw = at("dw"), sl = at("sl"),
              je = at("je"), dj = at("dj"), dh = at("dh"), ydh = at("ydh"), id = at("ID"),
              kept = kind.issue_cost ? at(kind.issue_cost->line_price) : -1;
    document.lines.reserve(rows.rows.size());
    for (const db::Row& row : rows.rows) {
        auto value = [&](int column) { return column < 0 ? db::Value() : row[column]; };
        auto optional_text = [&](int column) -> std::optional<std::string> {
            if (column < 0 || row[column].is_null()) return std::nullopt;
            return row[column].text();
        };
        Line line;
        line.goods = trim(value(xh).text());
        line.attributes = {optional_text(pp), optional_text(gg), optional_text(sh), optional_text(jb),
                           optional_text(dw)};
        line.quantity = value(sl).decimal_or_zero();
        line.amount = value(je).decimal_or_zero();
        line.price = value(dj).decimal_or_zero();
        if (kept >= 0) line.kept_cost = row[kept].decimal_or_zero();
        // A line without a source number (a transfer's) records a blank one.
        line.source = {value(dh), ydh >= 0 ? row[ydh] : db::Value(" "), value(xh), value(sl), value(dj), value(je),
                       value(id).integer().value_or(0)};
        document.lines.push_back(std::move(line));
    }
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
        throw StockRefused(StockRefused::Reason::InvalidType, kind.kind + "没有单据类型，" + allowed,
                           std::string(kTypeColumn));
    throw StockRefused(StockRefused::Reason::InvalidType, kind.kind + "的单据类型为\"" + header.type + "\"，" + allowed,
                       std::string(kTypeColumn));
}

// Where a statement costs a round trip: the select of the stored balances
// of the document's goods (its lines' and its product) in the warehouses of
// its passes, from its own rows, to go with the reads of its header and
// lines; nullopt when the tables lack a column it needs (load then reads
// them itself).
std::optional<db::Connection::BatchStatement> balances_select(db::Connection& connection,
                                                              const kinds::DocumentKind& kind,
                                                              const std::string& number) {
    if (connection.round_trips_are_cheap()) return std::nullopt;
    const kinds::StockPosting& stock = stock_of(kind);
    const auto header = db::require_shared_table_def(connection, kind.header_table);
    const auto lines = db::require_shared_table_def(connection, kind.lines_table);
    db::Params params;
    // "select <column> from <table> where dh=?", or nothing without it.
    auto of = [&](const db::TableDef& table, std::string_view column) -> std::optional<std::string> {
        const db::ColumnDef* found = table.column(column);
        if (!found) return std::nullopt;
        params.emplace_back(number);
        return "select " + connection.quote_identifier(found->name) + " from " + table_name(connection, table.name) +
               " where dh=?";
    };
    auto goods = of(*lines, "xh");
    if (!goods) return std::nullopt;
    if (stock.has_product()) {
        auto product = of(*header, "zzxh");
        if (!product) return std::nullopt;
        *goods += " union all " + *product;
    }
    std::string warehouses;
    for (const kinds::StockPass& pass : stock.passes) {
        auto warehouse = of(*header, pass.warehouse_column);
        if (!warehouse) return std::nullopt;
        warehouses += (warehouses.empty() ? "" : " union all ") + *warehouse;
    }
    return BalanceBook::stored_rows_of(connection, *goods, warehouses, std::move(params));
}

// The stored document, from the results of its header and lines selects,
// and every check of the stock that refuses the operation (the posting
// state is the driver's).
Document read_document(const kinds::DocumentKind& kind, const std::string& number, Action action,
                       const db::ResultSet& header_rows, const db::ResultSet& lines_rows) {
    const std::string trimmed = trim(number);
    auto header = read_header(kind, trimmed, header_rows);
    if (!header)
        throw StockRefused(StockRefused::Reason::NoDocument, "找不到单号为" + trim(number) + "的" + kind.kind + "！");
    Document document;
    for (const kinds::StockPass& pass : kind.stock->passes)
        document.ledger_kinds.push_back(lines_ledger_kind(kind, pass, *header, action));
    for (std::size_t p = 0; p < header->warehouses.size(); ++p) {
        if (!header->warehouses[p].empty()) continue;
        std::string_view message = kind.stock->no_warehouse_message;
        throw StockRefused(StockRefused::Reason::NoWarehouse,
                           message.empty() ? std::string("仓库为空，不能") + action_word(action) + "！"
                                           : std::string(message),
                           std::string(kind.stock->passes[p].warehouse_column));
    }
    document.header = std::move(*header);
    read_lines(kind, lines_rows, document);
    return document;
}

// --- The movements of one document, computed in memory ---

struct LedgerRow {
    std::string ck;
    std::string_view zy;
    LedgerSource source;
    Movement movement;
};

struct Plan {
    BalanceBook balances;
    std::vector<LedgerRow> ledger;
    std::vector<std::pair<std::int64_t, Decimal>> line_costs;  // kept issue costs, by line ID
    Decimal cost_total;
    int lines_moved = 0;
};

// The unit cost an issue at its amount went out at: its amount per unit.
std::optional<Decimal> amount_per_unit(const Decimal& q, const Decimal& a) {
    return a.divided(q, 6);
}

// The costs that the last posting of the document recorded on its ledger
// rows for the issues at cost of a kind whose lines keep none (assembly
// components, a split's product), by ledger kind and source row: what an
// unposting gives back. One select over the document's goods.
using RecordedCosts = std::map<std::pair<std::string, std::int64_t>, Decimal>;

RecordedCosts recorded_costs(db::Connection& connection, const kinds::DocumentKind& kind, const Document& document) {
    const kinds::StockPosting& stock = *kind.stock;
    std::set<std::string> ledger_kinds;
    for (std::size_t p = 0; p < stock.passes.size(); ++p)
        if (lines_movement(stock.passes[p]) == MovementKind::IssueAtCost && !kind.issue_cost)
            ledger_kinds.insert(std::string(document.ledger_kinds[p]));
    if (stock.has_product() && product_movement(stock) == MovementKind::ProductIssue)
        ledger_kinds.insert(std::string(stock.product_ledger));
    RecordedCosts costs;
    if (ledger_kinds.empty()) return costs;
    std::set<std::string> goods, warehouses(document.header.warehouses.begin(), document.header.warehouses.end());
    for (const Line& line : document.lines)
        if (!line.goods.empty()) goods.insert(line.goods);
    if (!document.header.product.empty()) goods.insert(document.header.product);
    if (goods.empty()) return costs;
    // Through the ledger's index of goods and warehouse: the document's own
    // rows among the movements of its goods.
    db::Params params;
    auto list = [&](const std::set<std::string>& values) {
        params.insert(params.end(), values.begin(), values.end());
        return db::bind_marks(values.size());
    };
    std::string sql = "select zy, xh_id, cbdj from sptz where xh in (" + list(goods) + ") and ck in (";
    sql += list(warehouses) + ") and zy in (";
    sql += list(ledger_kinds) + ") and dh=? and (frz is null or frz=0) order by id";
    params.emplace_back(document.header.number);
    for (const db::Row& row : connection.query(sql, params).rows) {
        auto cost = row[2].decimal();
        auto source = row[1].integer();
        if (cost && source) costs[{trim(row[0].text()), *source}] = *cost;
    }
    return costs;
}

class Planner {
public:
    // `stored`: the result of balances_select, when it was read.
    Planner(db::Connection& connection, const kinds::DocumentKind& kind, const Document& document, Action action,
            IssueCostAnswers& answers, bool ask_now, const db::ResultSet* stored)
        : connection_(connection),
          kind_(kind),
          stock_(*kind.stock),
          document_(document),
          action_(action),
          answers_(answers),
          ask_now_(ask_now),
          stored_(stored) {}

    Plan plan() {
        Plan plan;
        const Header& header = document_.header;
        for (std::size_t p = 0; p < stock_.passes.size(); ++p)
            for (const Line& line : document_.lines)
                if (!line.goods.empty()) plan.balances.want(header.warehouses[p], line.goods, line.attributes);
        if (stock_.has_product() && !header.product.empty())
            plan.balances.want(header.warehouses.front(), header.product, header.product_attributes);
        plan.balances.load(connection_, BalanceBook::Load::ToMove, stored_);
        if (action_ == Action::Unpost) recorded_ = recorded_costs(connection_, kind_, document_);

        for (std::size_t p = 0; p < stock_.passes.size(); ++p) {
            const kinds::StockPass& pass = stock_.passes[p];
            for (const Line& line : document_.lines) {
                Movement movement = line_movement(plan, pass, document_.ledger_kinds[p], header.warehouses[p], line);
                plan.ledger.push_back({header.warehouses[p], document_.ledger_kinds[p], line.source, movement});
            }
        }
        if (stock_.has_product()) {
            Movement movement = product_movement_of(plan);
            plan.ledger.push_back({header.warehouses.front(), stock_.product_ledger, header.product_source, movement});
        }
        plan.cost_total = plan.cost_total.rounded(2);
        return plan;
    }

private:
    // Moves the balance of a line with goods and returns the movement its
    // ledger row records; a line without goods moves nothing.
    Movement line_movement(Plan& plan, const kinds::StockPass& pass, std::string_view ledger,
                           const std::string& warehouse, const Line& line) {
        Movement movement{lines_movement(pass), line.quantity, line.amount, std::nullopt, false};
        if (line.goods.empty()) {
            if (action_ == Action::Unpost) movement = reversal_of(movement);
            return movement;
        }
        StoredBalance& row = plan.balances.row(warehouse, line.goods);
        if (movement.kind == MovementKind::IssueAtAmount) movement.cost = amount_per_unit(line.quantity, line.amount);
        if (action_ == Action::Unpost) {
            if (movement.kind == MovementKind::IssueAtCost) movement.cost = returned_cost(ledger, line);
            movement = reversal_of(movement);
        } else if (movement.kind == MovementKind::IssueAtCost) {
            Decimal cost = row.figures.xydj.rounded(6);
            if (cost.is_zero()) cost = answers_.cost_for(row.xh, ask_now_);
            movement.cost = cost;
            if (kind_.issue_cost) {
                plan.cost_total += cost * line.quantity;
                plan.line_costs.emplace_back(line.source.id, cost);
            }
        }
        move(row, movement);
        ++plan.lines_moved;
        return movement;
    }

    // The header's product moves against the lines: the assembled product
    // comes in at the document's amount, the split product goes out at its
    // own unit cost without a question.
    Movement product_movement_of(Plan& plan) {
        const Header& header = document_.header;
        Movement movement{product_movement(stock_), header.product_quantity, header.product_amount, std::nullopt,
                          false};
        StoredBalance* row = nullptr;
        if (!header.product.empty()) row = &plan.balances.row(header.warehouses.front(), header.product);
        if (movement.kind == MovementKind::ProductIssue) {
            if (action_ == Action::Unpost) {
                auto recorded = recorded_.find({std::string(stock_.product_ledger), header.product_source.id});
                if (recorded != recorded_.end()) movement.cost = recorded->second;
                else if (row) movement.cost = row->figures.xydj;
            } else if (row) {
                movement.cost = row->figures.xydj.rounded(6);
            }
        }
        if (action_ == Action::Unpost) movement = reversal_of(movement);
        if (row) move(*row, movement);
        return movement;
    }

    // The cost an issued line comes back at: the one it keeps, the one its
    // posting recorded, or (for a posting from before the ledger kept costs)
    // the line's price.
    Decimal returned_cost(std::string_view ledger, const Line& line) const {
        if (kind_.issue_cost) return line.kept_cost;
        auto recorded = recorded_.find({std::string(ledger), line.source.id});
        return recorded != recorded_.end() ? recorded->second : line.price;
    }

    void move(StoredBalance& row, const Movement& movement) {
        apply(row.figures, movement);
        row.moved = true;
        const bool dates = action_ != Action::Unpost || stock_.unposting_dates_rows;
        if (dates && document_.header.date) row.rq = document_.header.date;
    }

    db::Connection& connection_;
    const kinds::DocumentKind& kind_;
    const kinds::StockPosting& stock_;
    const Document& document_;
    Action action_;
    IssueCostAnswers& answers_;
    bool ask_now_;
    const db::ResultSet* stored_;
    RecordedCosts recorded_;
};

// --- Writing ---

db::Value negated(const db::Value& value) {
    if (value.is_null()) return value;
    return db::Value(-value.decimal_or_zero());
}

std::int64_t append_ledger_rows(const db::Connection& connection, const std::vector<LedgerRow>& rows,
                                std::vector<db::Connection::BatchStatement>& statements) {
    std::vector<LedgerEntry> entries;
    entries.reserve(rows.size());
    for (const LedgerRow& row : rows) {
        const LedgerSource& s = row.source;
        const bool mirror = row.movement.reversal;
        entries.push_back({.ck = row.ck,
                           .zy = row.zy,
                           .dh = s.dh,
                           .ydh = s.ydh,
                           .xh = s.xh,
                           .sl = mirror ? negated(s.sl) : s.sl,
                           .dj = s.dj,
                           .je = mirror ? negated(s.je) : s.je,
                           .xh_id = s.id,
                           .cbdj = row.movement.cost ? db::Value(row.movement.cost->rounded(6)) : db::Value(),
                           .mirror = mirror});
    }
    return append_ledger(connection, std::move(entries), statements);
}

// Whether every line of the document keeps a cost the plan writes: then the
// update of their costs reaches every line row.
bool every_line_costed(const Document& document, const Plan& plan) {
    std::set<std::int64_t> costed;
    for (const auto& [id, cost] : plan.line_costs) costed.insert(id);
    for (const Line& line : document.lines)
        if (line.source.id == 0 || !costed.count(line.source.id)) return false;
    return true;
}

PostingResult write(db::Connection& connection, const kinds::DocumentKind& kind, const Document& document,
                    const Plan& plan, Action action, const char* posting_state) {
    const std::string& number = document.header.number;
    std::vector<db::Connection::BatchStatement> statements;
    plan.balances.append_updates(connection, statements);
    PostingResult result;
    result.lines_moved = plan.lines_moved;
    if (kind.issue_cost && action != Action::Unpost) {
        // The kept costs of the lines, by line ID, and the header's total;
        // the posting state rides along where these reach the rows it is
        // written into.
        const bool line_states = posting_state && every_line_costed(document, plan) &&
                                 kinds::lines_keep_posting_state(connection, kind);
        std::vector<db::UpdatedColumn> columns{{std::string(kind.issue_cost->line_price), db::ColumnType::decimal(20, 6)}};
        if (line_states) columns.emplace_back("rzzt", db::ColumnType::text());
        db::RowUpdates costs(std::string(kind.lines_table), "ID", std::move(columns));
        for (const auto& [id, cost] : plan.line_costs) {
            if (line_states) costs.add({id, cost, posting_state});
            else costs.add({id, cost});
        }
        costs.append_to(connection, statements);
        result.cost_total = plan.cost_total;
        std::string header = "update " + table_name(connection, kind.header_table) + " set " +
                             connection.quote_identifier(kind.issue_cost->header_total) + "=?";
        db::Params params{*result.cost_total};
        if (posting_state) {
            header += ", rzzt=?";
            params.emplace_back(posting_state);
        }
        params.emplace_back(number);
        statements.push_back({header + " where dh=?", std::move(params)});
        result.state_written = {posting_state != nullptr, line_states};
    }
    // The balances' new rows and the ledger go in the same batch, sent on
    // the server with the driver's last writes and its commit: one round
    // trip for every write of the document.
    plan.balances.append_new_rows(connection, statements);
    result.ledger_rows = static_cast<int>(append_ledger_rows(connection, plan.ledger, statements));
    connection.defer_batch(std::move(statements));
    return result;
}

}  // namespace stock_posting_detail

using namespace stock_posting_detail;

std::string issue_cost_prompt(const std::string& goods_model) {
    return "型号:" + goods_model + "成本单价为零，请重新输入成本单价：";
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
        throw StockRefused(StockRefused::Reason::InvalidCost, "成本单价" + trim(*answer) + "超出范围，不能入帐！");
    return cost;
}

Decimal IssueCostAnswers::cost_for(const std::string& goods, bool ask_now) {
    if (!ask_) return Decimal().rounded(6);
    if (next_ < answers_.size()) {
        if (iequals(answers_[next_].first, goods)) return answers_[next_++].second;
        answers_.resize(next_);  // the stock changed meanwhile: ask again from here
    }
    if (!ask_now) throw IssueCostWanted{goods};
    ask(goods);
    return answers_[next_++].second;
}

void IssueCostAnswers::ask(const std::string& goods) {
    answers_.emplace_back(goods, issue_cost_from_answer(ask_(goods)));
}

struct StockMovement::Planned {
    const kinds::DocumentKind& kind;
    Action action;
    Document document;
    Plan plan;
};

StockMovement::StockMovement(std::unique_ptr<Planned> planned) : planned_(std::move(planned)) {}
StockMovement::StockMovement(StockMovement&&) noexcept = default;
StockMovement& StockMovement::operator=(StockMovement&&) noexcept = default;
StockMovement::~StockMovement() = default;

std::vector<db::Connection::BatchStatement> StockMovement::reads(db::Connection& connection,
                                                                 const kinds::DocumentKind& kind,
                                                                 const std::string& number) {
    const std::string trimmed = trim(number);
    std::vector<db::Connection::BatchStatement> selects{header_select(connection, kind, trimmed),
                                                        lines_select(connection, kind, trimmed)};
    if (auto balances = balances_select(connection, kind, trimmed)) selects.push_back(std::move(*balances));
    return selects;
}

StockMovement StockMovement::plan(db::Connection& connection, const kinds::DocumentKind& kind,
                                  const std::string& number, StockAction action, IssueCostAnswers& costs,
                                  bool ask_now) {
    // Together: one round trip on the server.
    return plan(connection, kind, number, action, costs, ask_now, connection.query_batch(reads(connection, kind, number)));
}

StockMovement StockMovement::plan(db::Connection& connection, const kinds::DocumentKind& kind,
                                  const std::string& number, StockAction action, IssueCostAnswers& costs, bool ask_now,
                                  std::vector<db::ResultSet> read) {
    stock_of(kind);
    if (read.size() < 2) throw std::invalid_argument("库存入帐缺少单据的读取结果");
    auto planned =
        std::make_unique<Planned>(Planned{kind, action, read_document(kind, number, action, read[0], read[1]), {}});
    const db::ResultSet* stored = read.size() > 2 ? &read[2] : nullptr;
    planned->plan = Planner(connection, kind, planned->document, action, costs, ask_now, stored).plan();
    return StockMovement(std::move(planned));
}

PostingResult StockMovement::write(db::Connection& connection, const char* posting_state) const {
    return stock_posting_detail::write(connection, planned_->kind, planned_->document, planned_->plan, planned_->action,
                                       posting_state);
}

std::vector<std::string> posted_documents(db::Connection& connection, const kinds::DocumentKind& kind) {
    std::vector<std::string> numbers;
    auto rows = connection.query("select distinct dh from " + table_name(connection, kind.header_table) +
                                     " where rzzt=? and dh is not null order by dh",
                                 {kinds::kPosted});
    for (const db::Row& row : rows.rows) numbers.push_back(trim(row[0].text()));
    return numbers;
}

}  // namespace morvantis::stock
