/*
 * Decides in memory which rate key takes a daily sum and which rate a key ends up with. Both steps
 * first group the rate rows by folded partner code and brand, so a lookup walks one group instead
 * of the whole table. The caller has to add the matched daily sums into each key's amount between
 * best_key and apply_brackets, because the bracket is chosen by the accumulated amount. The
 * matcher hands out positions in the vector it was built from, so that vector must keep its order
 * until they are used.
 */
#include "finance/rebates/rebate_run_matching.h"

#include <algorithm>
#include <unordered_map>

#include "common/date_text.h"
#include "common/text.h"

namespace morvantis::finance::rebates {

namespace {

// A stored value as the database compares it; nullopt for null.
std::optional<std::string> folded(const db::Value& value) {
    if (value.is_null()) return std::nullopt;
    return ascii_lower(trim_right(value.text()));
}

// A value the run takes trimmed (null taken as empty text), as compared.
std::string folded_trimmed(const db::Value& value) { return ascii_lower(trim(value.text())); }

bool is_empty_text(const db::Value& value) { return !value.is_null() && trim_right(value.text()).empty(); }

// A date as "YYYY-MM-DD", which orders as the dates do; empty for null.
std::string day_text(const db::Value& value) {
    std::string text = value.text();
    if (auto date = parse_date(trim(text))) return format_date(*date);
    return text;
}

// The separator keeps pairs apart that would otherwise join alike: "ab" with "c" and "a" with "bc"
// would both give "abc".
std::string bucket_name(const std::string& code, const std::string& brand) { return code + '\x1f' + brand; }

}  // namespace

RateKeyMatcher::RateKeyMatcher(const std::vector<RateKey>& keys) {
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const db::Row& v = keys[i].values;
        auto code = folded(v[kKeyCode]), brand = folded(v[kKeyBrand]);
        // A null here can fit no daily sum, so the key gets no candidate; i still advances, which
        // keeps the stored indices those of `keys`.
        if (!code || !brand || v[kKeyFirstDay].is_null() || v[kKeyLastDay].is_null()) continue;
        auto [it, added] = index.emplace(bucket_name(*code, *brand), buckets_.size());
        if (added) buckets_.emplace_back();
        buckets_[it->second].push_back({i, day_text(v[kKeyFirstDay]), day_text(v[kKeyLastDay]), folded(v[kKeyModel]),
                                        folded(v[kKeyRegion]), is_empty_text(v[kKeyModel]),
                                        is_empty_text(v[kKeyRegion])});
    }
    // Sorting by how specific a key is lets best_key stop at the first fit: model and region
    // given, model only, region only, neither. The sort must be stable, since equally specific
    // keys keep the order they were given in.
    for (auto& bucket : buckets_)
        std::stable_sort(bucket.begin(), bucket.end(), [](const Candidate& a, const Candidate& b) {
            if (a.any_model != b.any_model) return b.any_model;
            return a.any_region != b.any_region && b.any_region;
        });
    bucket_of_.assign(index.begin(), index.end());
    std::sort(bucket_of_.begin(), bucket_of_.end());
}

std::optional<std::size_t> RateKeyMatcher::best_key(const DailySum& sum) const {
    const std::string name = bucket_name(folded_trimmed(sum.code), folded_trimmed(sum.brand));
    auto it = std::lower_bound(bucket_of_.begin(), bucket_of_.end(), name,
                               [](const auto& entry, const std::string& n) { return entry.first < n; });
    if (it == bucket_of_.end() || it->first != name) return std::nullopt;
    const std::string day = day_text(sum.day);
    const std::string model = folded_trimmed(sum.model), region = folded_trimmed(sum.region);
    for (const Candidate& c : buckets_[it->second]) {
        if (day.empty() || c.first_day > day || c.last_day < day) continue;
        // A null model is not any_model and differs from every string, so such a key is passed
        // over; the region works the same way.
        if (!c.any_model && c.model != model) continue;
        if (!c.any_region && c.region != region) continue;
        return c.index;
    }
    return std::nullopt;
}

void apply_brackets(std::vector<RateKey>& keys, const std::vector<RateBracket>& brackets) {
    std::unordered_map<std::string, std::vector<const RateBracket*>> by_code_and_brand;
    for (const RateBracket& b : brackets) {
        auto code = folded(b.code), brand = folded(b.brand);
        if (code && brand) by_code_and_brand[bucket_name(*code, *brand)].push_back(&b);
    }
    for (RateKey& key : keys) {
        const db::Row& v = key.values;
        key.rate = Decimal();
        auto it = by_code_and_brand.find(bucket_name(folded_trimmed(v[kKeyCode]), folded_trimmed(v[kKeyBrand])));
        if (it != by_code_and_brand.end()) {
            const std::string first = day_text(v[kKeyFirstDay]), last = day_text(v[kKeyLastDay]);
            const std::string model = folded_trimmed(v[kKeyModel]), region = folded_trimmed(v[kKeyRegion]);
            const RateBracket* best = nullptr;
            for (const RateBracket* b : it->second) {
                if (first.empty() || last.empty() || day_text(b->first_day) != first || day_text(b->last_day) != last)
                    continue;
                if (folded(b->model) != model || folded(b->region) != region) continue;
                // Both bounds count: with brackets 0 to 1000 and 1000 to 5000, an amount of 1000
                // lies in both, and the next line keeps the one starting at 0.
                if (!b->lower || !b->upper || *b->lower > key.amount || *b->upper < key.amount) continue;
                if (!best || *b->lower < *best->lower || (*b->lower == *best->lower && b->id < best->id)) best = b;
            }
            // A null rate on the chosen bracket leaves 0; no other bracket is tried.
            if (best && best->rate) key.rate = *best->rate;
        }
        // A rate of 0.05 on 1234.50 gives 61.725, stored as 61.73.
        key.rebate = (key.rate * key.amount).rounded(2);
    }
}

std::string undefined_rate_notice(const DailySum& sum, const char* partner_label) {
    return "日期：" + day_text(sum.day) + "地区：" + sum.region.text() + partner_label + sum.name.text() + "品牌：" +
           sum.brand.text() + "型号" + sum.model.text() + "在返利率管理中未定义，该记录被忽略";
}

}  // namespace morvantis::finance::rebates
