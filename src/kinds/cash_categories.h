#pragma once
// The categories (`lb`) of the cashier journal `cnz`. Amounts are kept
// without sign; the category gives the direction: an opening balance begins
// with "期初", a receipt with "收", a payment with "付". The seven receipt and
// payment categories are the journal's pick list (after 期初) and the cash
// day report's columns, in this order; tests check the journal's pick list
// against this list.
#include <array>
#include <string_view>

namespace morvantis::kinds {

struct CashCategory {
    const char* heading;  // the category as the journal stores it, the report's column heading
    const char* column;   // the cash day report's column
};

inline constexpr const char* kOpeningCashCategory = "期初";
inline constexpr std::array<CashCategory, 7> kCashCategories{{
    {"收现金进帐", "sj1"},
    {"收支票进帐", "sj2"},
    {"收员工还款", "sj3"},
    {"付公司款", "zc1"},
    {"付供应商款", "zc2"},
    {"付费用开支", "zc3"},
    {"付员工借款", "zc4"},
}};

enum class CashDirection { Opening, Receipt, Payment, Unknown };

// The direction of a category, blanks around it already trimmed.
inline CashDirection cash_direction(std::string_view category) {
    if (category.starts_with(kOpeningCashCategory)) return CashDirection::Opening;
    if (category.starts_with("收")) return CashDirection::Receipt;
    if (category.starts_with("付")) return CashDirection::Payment;
    return CashDirection::Unknown;
}

// The receipt or payment category of that heading; nullptr for any other.
inline const CashCategory* find_cash_category(std::string_view category) {
    for (const CashCategory& c : kCashCategories)
        if (category == c.heading) return &c;
    return nullptr;
}

}  // namespace morvantis::kinds
