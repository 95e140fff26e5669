#pragma once
// The matching steps of the rebate run, on rows already read: which rate key
// a daily sum is credited to, and which bracket of its key gives a key its
// rate. Text is compared as the database compares it (letter case and
// trailing blanks ignored); the daily sum's values are taken trimmed, so a
// stored value with leading blanks matches nothing but itself. A missing
// value (null) in a rate row equals nothing and is not empty.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "platform/db/value.h"

namespace morvantis::finance::rebates {

// One rate key of the rate table, which becomes one accumulator.
struct RateKey {
    // As stored: rq1, rq2, dq, partner code, partner name, pp, xh.
    db::Row values;
    Decimal amount;  // accumulated, two places
    Decimal rate;    // of the bracket the amount falls into, 0 when none
    Decimal rebate;  // rate x amount, two places
};
enum RateKeyColumn { kKeyFirstDay, kKeyLastDay, kKeyRegion, kKeyCode, kKeyName, kKeyBrand, kKeyModel };

// One daily sum of the lines, as stored.
struct DailySum {
    db::Value day, region, code, name, brand, model;
    std::optional<Decimal> amount;  // null when every line amount was null
};

// One rate row: its key without the name (the bracket lookup does not ask
// for it), its bounds (both included), its rate and its `ID`.
struct RateBracket {
    db::Value first_day, last_day, region, code, brand, model;
    std::optional<Decimal> lower, upper, rate;
    std::int64_t id = 0;
};

// Finds, for each daily sum, the rate key it is credited to. Of the keys
// whose validity holds the day (both ends included), whose partner code and
// brand are the daily sum's, whose model is the daily sum's or empty and
// whose region is the daily sum's or empty, the most specific: a given model
// before any model, then a given region before any region, then the first in
// the order the keys were given. Built once; each lookup looks only at the
// keys of the daily sum's partner code and brand.
class RateKeyMatcher {
public:
    explicit RateKeyMatcher(const std::vector<RateKey>& keys);
    // The index of the key in `keys`, or nullopt when none fits.
    std::optional<std::size_t> best_key(const DailySum& sum) const;

private:
    struct Candidate {
        std::size_t index;
        std::string first_day, last_day;
        std::optional<std::string> model, region;  // folded; nullopt for null
        bool any_model, any_region;
    };
    std::vector<std::vector<Candidate>> buckets_;
    std::vector<std::pair<std::string, std::size_t>> bucket_of_;  // sorted (code and brand folded) -> bucket
};

// Gives each key the rate of the bracket of exactly its key (an empty model
// or region matching only an empty one) whose bounds hold its accumulated
// amount, the one of lowest bound then lowest `ID` when several do; 0 when
// none does or its rate is null. The rebate is then rate x amount, rounded
// half away from zero to two places.
void apply_brackets(std::vector<RateKey>& keys, const std::vector<RateBracket>& brackets);

// The notice of a daily sum no rate key takes: "日期：" day "地区：" region,
// the partner label, name, "品牌：" brand, "型号" model and
// "在返利率管理中未定义，该记录被忽略"; the values as stored.
std::string undefined_rate_notice(const DailySum& sum, const char* partner_label);

}  // namespace morvantis::finance::rebates
