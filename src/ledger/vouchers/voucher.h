#pragma once
// One accounting voucher as the store reads and writes it: the header row of
// `jzpz1` and its lines in `jzpz2`, joined by the voucher number.
//
// An empty optional is a NULL column: on reading, a column that holds NULL;
// on writing, a column left out of the insert so that it keeps the table's
// default. Readers that show a voucher treat a missing text as empty, a
// missing number as 0 and a missing rate as 1.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "ledger/vouchers/voucher_states.h"

namespace morvantis::ledger {

struct VoucherHeader {
    std::int64_t id = 0;                      // ID of the header row; 0 before it is stored
    std::string number;                       // j1, at most 20 characters
    std::optional<std::string> date;          // j2, "YYYY-MM-DD"; every line carries it in rq
    std::optional<std::string> type;          // LB, a voucher type name of pzlb
    std::optional<std::int64_t> attachments;  // j3
    std::optional<std::string> poster;        // j4
    std::optional<std::string> reviewer;      // j5
    std::optional<std::string> maker;         // j6
    std::optional<Decimal> debit_total;       // J7
    std::optional<Decimal> credit_total;      // J8
    std::string state{kUnreviewed};           // flag; every line carries it too

    bool operator==(const VoucherHeader&) const = default;
};

struct VoucherLine {
    std::int64_t id = 0;                          // ID of the line row; 0 before it is stored
    std::optional<std::string> account_code;      // km_code
    std::optional<std::string> account_name;      // j3
    std::optional<std::string> summary;           // j2
    std::optional<Decimal> debit;                 // j28
    std::optional<Decimal> credit;                // j29
    std::optional<Decimal> quantity;              // sl
    std::optional<Decimal> price;                 // dj
    std::optional<std::string> currency;          // j4, "RMB" or a currency of hbzd
    std::optional<Decimal> rate;                  // j5
    std::optional<Decimal> currency_amount;       // ysje

    bool operator==(const VoucherLine&) const = default;
};

struct Voucher {
    VoucherHeader header;
    std::vector<VoucherLine> lines;  // in the order they were written

    bool operator==(const Voucher&) const = default;
};

}  // namespace morvantis::ledger
