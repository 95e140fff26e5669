#include "ledger/statements/pivot_sales.h"

#include <map>
#include <optional>
#include <utility>

#include "ledger/statements/pivot_names.h"
#include "ledger/statements/pivot_sources.h"

namespace morvantis::ledger::statements {

namespace {

constexpr int kSalesKeyLength = 30;
constexpr int kSalesScale = 2;
constexpr const char* kSalesTotalKey = "合计";

// What tells the three pivots apart: their table and key column, which
// lines count (a bound value for one column) and their progress texts.
struct SalesPivotVariant {
    const char* table;
    const char* key_column;
    const char* key_source;  // the column of CCD2 that gives the row key
    const char* filter;      // the lines that count, with one parameter
    const char* filter_value;
    const char* first_text;
    // A row's progress text: head, key, middle, brand, tail.
    const char* row_head;
    const char* row_middle;
    const char* row_tail;
    const char* total_text;
    const char* done_text;  // empty: none
};

const SalesPivotVariant& sales_variant(SalesPivot pivot) {
    static const SalesPivotVariant distributor{
        "分销商业绩表", "M分销商", "khmc", "khlb = ?", "经销商", "系统正在重建数据库,请稍候........",
        "系统正在计算分销商:", "的品牌:", "", "系统正在统计数据,请稍侯......", ""};
    static const SalesPivotVariant shop{
        "门市业绩表", "M门市", "bm", "khlb = ?", "门市", "系统正在重建数据库,请稍候.....",
        "系统正在创建:", "的", "的数据.....", "系统正在统计数据.....", "系统重建完成!"};
    static const SalesPivotVariant project{
        "工程部业绩表", "M工程部", "khmc", "bm like ?", "%工程%", "系统正在重建数据库,请稍候........",
        "系统正在计算工程部:", "的品牌:", "", "系统正在统计数据,请稍侯......", ""};
    switch (pivot) {
    case SalesPivot::Distributor: return distributor;
    case SalesPivot::Shop: return shop;
    case SalesPivot::Project: return project;
    }
    return distributor;
}

// The sums of the lines by row key and brand (in name order), as read from
// one grouped query; spellings of a name that differ in blanks around or
// letter case are added together. A line without a key counts under "".
struct SalesSource {
    PivotNames keys;
    PivotNames brands;
    std::map<std::pair<std::size_t, std::size_t>, std::optional<Decimal>> sums;  // (key, brand)
};

SalesSource read_sales_source(db::Connection& connection, const SalesPivotVariant& variant) {
    db::Params params{variant.filter_value};
    for (auto& p : pivot_line_parameters()) params.push_back(p);
    auto result = connection.query(std::string("select ") + variant.key_source + ", pp, sum(je) from CCD2 where " +
                                       variant.filter + " and pp <> ''" + kPivotLineCondition + " group by " +
                                       variant.key_source + ", pp",
                                   params);
    SalesSource source;
    std::vector<const db::Row*> counted;
    for (const db::Row& row : result.rows) {
        if (pivot_name_fold(row[1].text()).empty()) continue;
        source.keys.add(row[0].text());
        source.brands.add(row[1].text());
        counted.push_back(&row);
    }
    source.keys.sort();
    source.brands.sort();
    for (const db::Row* row : counted)
        add_pivot_sum(source.sums[{*source.keys.index_of((*row)[0].text()), *source.brands.index_of((*row)[1].text())}],
                      pivot_sum((*row)[2]));
    return source;
}

std::string sales_refusal(const SalesSource& source, const SalesPivotVariant& variant) {
    if (source.brands.empty()) return "无出货记录！";
    for (auto& brand : source.brands.names())
        if (auto refusal = pivot_column_refusal(variant.table, brand, {variant.key_column, "M合计"})) return *refusal;
    for (auto& key : source.keys.names())
        if (auto refusal = pivot_key_refusal(variant.table, key, kSalesKeyLength)) return *refusal;
    return {};
}

// One row being filled: the first brand it has always writes its cell and
// the total (0 for an empty sum); a later brand writes both only when its
// sum holds a number.
class SalesRow {
public:
    SalesRow(std::string key, std::size_t width) : row_{std::move(key)}, cells_(width) {}
    void add(std::size_t brand, const std::optional<Decimal>& sum) {
        if (!total_) {
            cells_[brand] = sum.value_or(Decimal());
            total_ = cells_[brand];
        } else if (sum) {
            cells_[brand] = cells_[brand] ? *cells_[brand] + *sum : *sum;
            total_ = *total_ + *sum;
        }
    }
    db::Row take() {
        for (auto& cell : cells_) row_.push_back(cell ? db::Value(cell->rounded(kSalesScale)) : db::Value());
        row_.push_back(total_ ? db::Value(total_->rounded(kSalesScale)) : db::Value());
        return std::move(row_);
    }

private:
    db::Row row_;
    std::vector<std::optional<Decimal>> cells_;
    std::optional<Decimal> total_;
};

}  // namespace

PivotBuild compute_sales_pivot(db::Connection& connection, SalesPivot pivot, const ProgressReport& progress) {
    const SalesPivotVariant& variant = sales_variant(pivot);
    progress(variant.first_text);
    SalesSource source = read_sales_source(connection, variant);
    PivotBuild build;
    build.refusal = sales_refusal(source, variant);
    if (!build.refusal.empty()) return build;

    const std::size_t width = source.brands.size();
    PivotTable& table = build.table;
    table.name = variant.table;
    table.columns = {{variant.key_column, db::ColumnType::text(kSalesKeyLength)}};
    table.layout = {{variant.key_column, "VARCHAR(30)"}};
    for (auto& brand : source.brands.names()) {
        table.columns.push_back({"M" + brand, db::ColumnType::decimal(20, kSalesScale)});
        table.layout.push_back({"M" + brand, "NUMERIC(20,2)"});
    }
    table.columns.push_back({"M合计", db::ColumnType::decimal(20, kSalesScale)});

    // The key rows in key order, then the total row: kept apart from a key
    // spelled 合计, the display ordering by ID.
    std::optional<SalesRow> row;
    std::optional<std::size_t> row_key;
    std::vector<std::optional<Decimal>> brand_totals(width);
    for (auto& [at, sum] : source.sums) {
        const std::string& key = source.keys.names()[at.first];
        const std::string& brand = source.brands.names()[at.second];
        progress(std::string(variant.row_head) + key + variant.row_middle + brand + variant.row_tail);
        if (row_key != at.first) {
            if (row) table.rows.push_back(row->take());
            row.emplace(key, width);
            row_key = at.first;
        }
        row->add(at.second, sum);
        add_pivot_sum(brand_totals[at.second], sum);
    }
    if (row) table.rows.push_back(row->take());

    progress(variant.total_text);
    SalesRow total(kSalesTotalKey, width);
    for (std::size_t b = 0; b < width; ++b) total.add(b, brand_totals[b]);
    table.rows.push_back(total.take());
    if (*variant.done_text) progress(variant.done_text);
    return build;
}

}  // namespace morvantis::ledger::statements
