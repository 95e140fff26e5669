// Field formula evaluation: formulas per second (items_per_second), each
// formula read from its text and evaluated in exact decimals against the
// header fields of a window (texts) or a line record (values).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rules/formula.h"
#include "rules/formula_records.h"
#include "rules/rule_host.h"

using namespace morvantis;
using namespace morvantis::rules;

namespace {

// Header fields held in memory, as a window without change handling.
class MemoryHeader final : public RuleHost {
public:
    explicit MemoryHeader(std::vector<std::string> texts) : texts_(std::move(texts)) {}
    int field_count() const override { return static_cast<int>(texts_.size()); }
    // Indexes here count from zero and are not range-checked, so callers must stay below
    // field_count().
    std::string field_text(int index) const override { return texts_[index]; }
    void set_field_text(int index, const std::string& text) override { texts_[index] = text; }
    std::string field_caption(int) const override { return {}; }
    bool field_enabled(int) const override { return true; }
    void set_field_enabled(int, bool) override {}
    bool field_visible(int) const override { return true; }
    void focus_field(int) override {}
    void show_pick_list(int, const std::string&, const std::string&, const db::Params&) override {}

private:
    std::vector<std::string> texts_;
};

// A line record of decimal values, stored in memory.
class MemoryLine final : public FormulaRecord {
public:
    explicit MemoryLine(std::vector<Decimal> values) : values_(std::move(values)) {}
    int field_count() override { return static_cast<int>(values_.size()); }
    // Formulas number fields from one while the vector counts from zero, hence the shift: field 3
    // is values_[2]. Field 0, or one past field_count(), would index outside the vector. A value
    // is always present, so the empty optional never occurs here.
    std::optional<Decimal> number(int field) override { return values_[field - 1]; }
    void write(int field, const Decimal& result) override { values_[field - 1] = result; }

private:
    std::vector<Decimal> values_;
};

const char* const kTwoOperand[] = {"07=05*06", "08=07+09", "10=07/06", "11=08-10"};

void BM_HeaderTwoOperandFormulas(benchmark::State& state) {
    MemoryHeader form({"", "", "", "", "12.5", "3.75", "", "", "100.125", "", "", ""});
    HeaderFields header(form);
    for (auto _ : state) {
        for (const char* text : kTwoOperand) {
            // The parsed formula is dereferenced without a test, so each text in kTwoOperand must
            // be one the parser accepts.
            auto formula = parse_two_operand(formula_text(text));
            benchmark::DoNotOptimize(evaluate(*formula, header));
        }
    }
    state.SetItemsProcessed(state.iterations() * std::size(kTwoOperand));
}
BENCHMARK(BM_HeaderTwoOperandFormulas);

void BM_LineChainedFormulas(benchmark::State& state) {
    MemoryLine line({Decimal::from("3"), Decimal::from("2.5"), Decimal::from("0"), Decimal::from("0.95"),
                     Decimal::from("1.13")});
    for (auto _ : state) {
        // Field 3 becomes 3 * 2.5 * 0.95 = 7.125, which the second formula then reads: 7.125 /
        // 1.13 + 3, about 9.305. The next pass overwrites field 3 from fields 1, 2 and 4, which
        // neither formula changes, so the values don't drift between iterations.
        auto formula = parse_chained(formula_text("03=01*02*04"));
        benchmark::DoNotOptimize(evaluate(*formula, line));
        auto divided = parse_chained(formula_text("03=03/05+01"));
        benchmark::DoNotOptimize(evaluate(*divided, line));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LineChainedFormulas);

}  // namespace

BENCHMARK_MAIN();
