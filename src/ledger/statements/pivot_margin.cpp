#include "ledger/statements/pivot_margin.h"

#include <map>
#include <optional>
#include <utility>

#include "ledger/statements/pivot_names.h"
#include "ledger/statements/pivot_sources.h"

namespace morvantis::ledger::statements {

namespace {

constexpr int kMarginBrandLength = 40;
constexpr int kMarginScale = 4;
// A ratio is kept to six places, then stored in a column of four.
constexpr int kMarginRatioPlaces = 6;

using MarginCell = std::optional<Decimal>;

struct MarginSums {
    MarginCell revenue;
    MarginCell cost;
    MarginCell profit() const { return revenue && cost ? MarginCell(*revenue - *cost) : std::nullopt; }
};

// One row of the table: its category, its brand, a cell per department and
// the total.
struct MarginLine {
    std::string category;
    std::string brand;
    std::vector<MarginCell> cells;
    MarginCell total;
};

// Profit over revenue, 0 where the revenue is.
Decimal margin_ratio(const Decimal& profit, const Decimal& revenue) {
    if (revenue.is_zero()) return Decimal();
    return profit.divided(revenue, kMarginRatioPlaces).value_or(Decimal());
}

// The running ratio of one row over its cells in department order: a cell
// with both profit and revenue gets its ratio and adds both to the running
// sums; the first cell always makes the row (0 where it has no ratio), and
// a later cell without one leaves its cell empty but still adds what it has.
class MarginRatioRow {
public:
    explicit MarginRatioRow(MarginLine& line) : line_(line) {}
    void add(std::size_t department, const MarginCell& profit, const MarginCell& revenue) {
        const bool both = profit && revenue;
        if (both) line_.cells[department] = margin_ratio(*profit, *revenue);
        if (first_) {
            first_ = false;
            if (!both) line_.cells[department] = Decimal();
            profit_ = profit.value_or(Decimal());
            revenue_ = revenue.value_or(Decimal());
            line_.total = both ? margin_ratio(profit_, revenue_) : Decimal();
            return;
        }
        profit_ += profit.value_or(Decimal());
        revenue_ += revenue.value_or(Decimal());
        line_.total = margin_ratio(profit_, revenue_);
    }

private:
    MarginLine& line_;
    bool first_ = true;
    Decimal profit_;
    Decimal revenue_;
};

// The sums of the lines by brand and department (in name order), as read
// from one grouped query; spellings of a name that differ in blanks around
// or letter case are added together.
struct MarginSource {
    PivotNames brands;
    PivotNames departments;
    std::map<std::pair<std::size_t, std::size_t>, MarginSums> sums;  // (brand, department)
};

MarginSource read_margin_source(db::Connection& connection) {
    auto result = connection.query(
        std::string("select pp, bm, sum(je), sum(cbdj * sl) from CCD2 where bm <> '' and pp <> ''") +
            kPivotLineCondition + " group by pp, bm",
        pivot_line_parameters());
    MarginSource source;
    std::vector<const db::Row*> counted;
    for (const db::Row& row : result.rows) {
        if (pivot_name_fold(row[0].text()).empty() || pivot_name_fold(row[1].text()).empty()) continue;
        source.brands.add(row[0].text());
        source.departments.add(row[1].text());
        counted.push_back(&row);
    }
    source.brands.sort();
    source.departments.sort();
    for (const db::Row* row : counted) {
        MarginSums& sums = source.sums[{*source.brands.index_of((*row)[0].text()),
                                        *source.departments.index_of((*row)[1].text())}];
        add_pivot_sum(sums.revenue, pivot_sum((*row)[2]));
        // A product of the cost price (6 places) and the quantity (2 places)
        // has 8; what the embedded engine's binary products add beyond is noise.
        auto cost = pivot_sum((*row)[3]);
        add_pivot_sum(sums.cost, cost ? std::optional(cost->rounded(8)) : std::nullopt);
    }
    return source;
}

std::string margin_refusal(const MarginSource& source) {
    if (source.departments.empty()) return "无出货记录！";
    for (auto& department : source.departments.names())
        if (auto refusal = pivot_column_refusal(kMarginPivotTable, department, {"M类别", "M品牌", "M合计"}))
            return *refusal;
    for (auto& brand : source.brands.names())
        if (auto refusal = pivot_key_refusal(kMarginPivotTable, brand, kMarginBrandLength)) return *refusal;
    return {};
}

// The subtotal of a category: each column summed over its brand rows
// (empty where all are empty), the total over their totals.
MarginLine margin_subtotal(const std::vector<MarginLine>& brand_lines, const std::string& category,
                           std::size_t width) {
    MarginLine subtotal{category + "小计", "小计", std::vector<MarginCell>(width), std::nullopt};
    for (auto& line : brand_lines) {
        for (std::size_t d = 0; d < width; ++d) add_pivot_sum(subtotal.cells[d], line.cells[d]);
        add_pivot_sum(subtotal.total, line.total);
    }
    return subtotal;
}

struct MarginAmountPass {
    const char* category;
    const char* progress;
    MarginCell (*amount)(const MarginSums&);
};

// A brand row takes the brand's amount of each department in which it has
// lines: the first such department always writes its cell and the total (0
// for an empty amount); a later one writes both only when it has an amount.
std::vector<MarginLine> margin_amount_rows(const MarginSource& source, const MarginAmountPass& pass,
                                           const ProgressReport& progress) {
    const std::size_t width = source.departments.size();
    std::vector<MarginLine> lines;
    for (auto& [key, sums] : source.sums) {
        const std::string& brand = source.brands.names()[key.first];
        MarginCell amount = pass.amount(sums);
        if (lines.empty() || lines.back().brand != brand) {
            progress(std::string(pass.progress) + brand + "),请稍侯......");
            lines.push_back({pass.category, brand, std::vector<MarginCell>(width), amount.value_or(Decimal())});
            lines.back().cells[key.second] = amount.value_or(Decimal());
        } else if (amount) {
            lines.back().cells[key.second] = amount;
            lines.back().total = *lines.back().total + *amount;
        }
    }
    return lines;
}

std::vector<MarginLine> margin_ratio_rows(const MarginSource& source, const ProgressReport& progress) {
    const std::size_t width = source.departments.size();
    std::vector<MarginLine> lines;
    std::optional<MarginRatioRow> running;
    for (auto& [key, sums] : source.sums) {
        const std::string& brand = source.brands.names()[key.first];
        if (lines.empty() || lines.back().brand != brand) {
            progress("系统正在建立销售毛利率数据(品牌:" + brand + "),请稍侯......");
            lines.push_back({"4、销售毛利率", brand, std::vector<MarginCell>(width), std::nullopt});
            running.emplace(lines.back());
        }
        running->add(key.second, sums.profit(), sums.revenue);
    }
    return lines;
}

// The ratio subtotal: each department's profit over its revenue across all
// brands, the total the running ratio over the departments.
MarginLine margin_ratio_subtotal(const MarginSource& source) {
    const std::size_t width = source.departments.size();
    std::vector<MarginSums> by_department(width);
    for (auto& [key, sums] : source.sums) {
        add_pivot_sum(by_department[key.second].revenue, sums.revenue);
        add_pivot_sum(by_department[key.second].cost, sums.cost);
    }
    MarginLine subtotal{"4、销售毛利率小计", "小计", std::vector<MarginCell>(width), std::nullopt};
    MarginRatioRow running(subtotal);
    for (std::size_t d = 0; d < width; ++d) running.add(d, by_department[d].profit(), by_department[d].revenue);
    return subtotal;
}

db::Value margin_value(const MarginCell& cell) {
    return cell ? db::Value(cell->rounded(kMarginScale)) : db::Value();
}

}  // namespace

PivotBuild compute_margin_pivot(db::Connection& connection, const ProgressReport& progress) {
    progress("系统正在建立数据库,请稍侯......");
    MarginSource source = read_margin_source(connection);
    PivotBuild build;
    build.refusal = margin_refusal(source);
    if (!build.refusal.empty()) return build;

    const std::size_t width = source.departments.size();
    PivotTable& table = build.table;
    table.name = kMarginPivotTable;
    table.columns = {{"M类别", db::ColumnType::text(20)}, {"M品牌", db::ColumnType::text(40)}};
    table.layout = {{"M类别", "VARCHAR(20)"}, {"M品牌", "VARCHAR(40)"}};
    for (auto& department : source.departments.names()) {
        table.columns.push_back({"M" + department, db::ColumnType::decimal(20, kMarginScale)});
        // The layout states two places, the column keeps four.
        table.layout.push_back({"M" + department, "NUMERIC(20,2)"});
    }
    table.columns.push_back({"M合计", db::ColumnType::decimal(20, kMarginScale)});

    static const MarginAmountPass passes[] = {
        {"1、销售收入", "系统正在建立销售收入数据(品牌:", [](const MarginSums& s) { return s.revenue; }},
        {"2、销售成本", "系统正在建立销售成本数据(品牌:", [](const MarginSums& s) { return s.cost; }},
        {"3、销售利润", "系统正在建立销售利润数据(品牌:", [](const MarginSums& s) { return s.profit(); }},
    };
    std::vector<MarginLine> lines;
    for (auto& pass : passes) {
        auto brand_lines = margin_amount_rows(source, pass, progress);
        MarginLine subtotal = margin_subtotal(brand_lines, pass.category, width);
        for (auto& line : brand_lines) lines.push_back(std::move(line));
        lines.push_back(std::move(subtotal));
    }
    for (auto& line : margin_ratio_rows(source, progress)) lines.push_back(std::move(line));
    progress("系统正在建立统计数据,请稍侯......");
    lines.push_back(margin_ratio_subtotal(source));

    for (auto& line : lines) {
        db::Row row{line.category, line.brand};
        for (auto& cell : line.cells) row.push_back(margin_value(cell));
        row.push_back(margin_value(line.total));
        table.rows.push_back(std::move(row));
    }
    return build;
}

}  // namespace morvantis::ledger::statements
