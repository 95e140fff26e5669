/*
 * Generates the rows of the benchmark account sets from counters and a seeded number stream, and
 * sends them as batched inserts. write_large_book drops the bulk tables' indexes, lets write_bulk
 * fill the tables under explicit IDs, resets the identities, adds the shared content and makes the
 * indexes again before it commits. Both content writers hand documents to a DocumentWriter, which
 * turns LineValues into header, line, ledger and voucher rows, buffered per table in BulkRows.
 * Buffered rows reach the database when a batch is full or flush() is called, so the last flush
 * has to come before identities are reset or the transaction commits.
 */
#pragma once
// The rows of the growth benchmarks' account sets (see book_builder.h):
// what both books share and the years of trade of the large one, written
// through the database layer as bound multi-row inserts.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/decimal.h"
#include "platform/db/connection.h"

namespace morvantis::bench {

// --- What the benchmarks work on, the same in both books ---

inline constexpr int kBenchDocuments = 200;
// Must not exceed kBenchGoods, or a benchmark document would name the same goods twice.
inline constexpr int kLinesPerDocument = 20;
// Also the boundary between the two writers: write_shared_content makes goods 1..40 and write_bulk
// starts at 41.
inline constexpr int kBenchGoods = 40;
inline constexpr const char* kWarehouse = "一号库";
// Outside the SP series that goods_code makes, so the random draw of the bulk cannot hit it.
inline constexpr const char* kLookupGoods = "LK01";
// Has to equal customer_code(1), as the supplier below has to equal supplier_code(1): LK01's
// history is written through those functions, not through these constants.
inline constexpr const char* kLookupCustomer = "K0001";
inline constexpr const char* kLookupSupplier = "G0001";
// One document a day from 2018-12-01, so 30 ends on 2018-12-30. More than 31 would run into 2019
// and reuse document numbers of the bulk.
inline constexpr int kLookupLines = 30;

// The number of benchmark document `index` (0..kBenchDocuments-1), the same
// in the stock-out and the stock-in table.
inline std::string bench_document_number(int index) {
    // Index 0 gives 20240305001 and index 199 gives 20240305200. The bulk ends in 2023, so its
    // numbers cannot meet these.
    char text[32];
    std::snprintf(text, sizeof text, "20240305%03d", index + 1);
    return text;
}

// --- The shape of the bulk ---

struct BookShape {
    // The number of calendar days over which the documents are spread; 1826 runs from 2019-01-01
    // to 2023-12-31, leap day included.
    int days = 0;  // from 2019-01-01
    int stock_out_documents = 0;
    int stock_in_documents = 0;
    int purchase_documents = 0;
    int goods = 0;
    int customers = 0;
    int suppliers = 0;
};
// Filled by position, so reordering the fields of BookShape would silently change the book.
inline constexpr BookShape kLargeShape{1826, 50000, 12500, 12500, 20000, 5000, 1000};
// Bump when the rows the builder writes change: the cached book is made again.
inline constexpr int kBookVersion = 2;

namespace detail {

// Pads with zeros to at least `width` digits: code("SP", 5, 41) is SP00041. A longer number is not
// cut but makes the code longer, so code("SP", 5, 100000) is SP100000.
inline std::string code(const char* prefix, int width, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%0*d", prefix, width, n);
    return text;
}
inline std::string goods_code(int n) { return code("SP", 5, n); }
inline std::string customer_code(int n) { return code("K", 4, n); }
inline std::string supplier_code(int n) { return code("G", 4, n); }
// Names follow from the number alone, so documents and partner records agree without a lookup.
inline std::string customer_name(int n) { return "客户" + std::to_string(n) + "建材"; }
inline std::string supplier_name(int n) { return "供应商" + std::to_string(n) + "陶瓷"; }

inline std::string date_after(int days, int y = 2019, unsigned m = 1, unsigned d = 1) {
    namespace chrono = std::chrono;
    // Counting in sys_days carries over month ends and leap years: 59 days after 2019-01-01 is
    // 2019-03-01, and 424 days after it is 2020-02-29.
    const chrono::sys_days first{chrono::year{y} / chrono::month{m} / chrono::day{d}};
    const chrono::year_month_day date{first + chrono::days{days}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}
// Expects the yyyy-mm-dd form of date_after: 2019-01-01 becomes 20190101, the prefix of that day's
// document numbers.
inline std::string compact(const std::string& date) { return date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2); }

// Two decimal places, so 6150 is 61.50. Quantities go through it too, as whole units times 100.
inline Decimal money(std::int64_t cents) { return Decimal::from_units(cents, 2); }

// A deterministic stream of numbers.
struct Sequence {
    std::uint64_t state;
    // Returns 0..bound-1; bound must not be 0. Any change to the arithmetic, or to the order in
    // which callers draw, changes the rows of the large book and so calls for a new kBookVersion.
    std::uint32_t next(std::uint32_t bound) {
        // Unsigned overflow wraps, which gives the modulus of 2^64 this kind of generator works
        // with.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so the result is taken from
        // the upper 31 bits.
        return static_cast<std::uint32_t>(state >> 33) % bound;
    }
};

// Bound multi-row inserts: rows are collected and sent as one
// "insert ... values (...),(...)" per batch.
class BulkRows {
public:
    // The connection is held by reference and must outlive this object. There is no flush on
    // destruction: rows still pending then are lost, so the user calls flush() after the last
    // add().
    BulkRows(db::Connection& connection, std::string table, std::vector<std::string> columns)
        : connection_(connection), table_(std::move(table)), columns_(std::move(columns)) {
        // At most 500 rows and 30000 bound values per statement, which keeps wide tables below the
        // engines' parameter limits. Up to 60 columns the 500 decides; 61 columns give 30000 / 61
        // = 491 rows. The column list must not be empty, since its size is the divisor.
        batch_ = std::max<int>(1, std::min<int>(500, 30000 / static_cast<int>(columns_.size())));
    }
    void add(db::Params row) {
        // Values are kept in one flat list, so a row short by one value would shift each later
        // value of the batch into the wrong column. Only the count is checked, not the order.
        if (row.size() != columns_.size()) throw std::logic_error("bulk row of " + table_ + " has a wrong width");
        for (auto& value : row) pending_.push_back(std::move(value));
        // A full batch is sent at once, so add() can run SQL and throw its errors.
        if (++rows_ == batch_) flush();
    }
    // Builds the statement for the rows at hand, since the last batch is usually shorter. Two rows
    // of three columns give "values (?,?,?),(?,?,?)", filled from the flat list row by row.
    void flush() {
        // An insert without any row would not be valid SQL, so an empty flush does nothing.
        if (rows_ == 0) return;
        std::string one = "(";
        for (std::size_t i = 0; i < columns_.size(); ++i) one += i ? ",?" : "?";
        one += ")";
        std::string sql = "insert into " + table_ + " (";
        for (std::size_t i = 0; i < columns_.size(); ++i) sql += (i ? "," : "") + columns_[i];
        sql += ") values ";
        for (int r = 0; r < rows_; ++r) sql += (r ? "," : "") + one;
        // The buffer is emptied after the statement has succeeded; if it throws, the rows are
        // still pending.
        connection_.execute(sql, pending_);
        pending_.clear();
        rows_ = 0;
    }

private:
    db::Connection& connection_;
    std::string table_;
    std::vector<std::string> columns_;
    db::Params pending_;
    int rows_ = 0;
    int batch_ = 1;
};

// The order here is the order of the values in goods_row. The two have to be changed together, as
// with the other column lists below and the code that fills them.
inline const std::vector<std::string> kGoodsColumns{"xh", "pp", "gg", "jb", "sh", "dw", "lb", "gys", "kcxx",
                                                    "kcsx", "sj", "sj1", "sj2", "sj3", "sj4", "bz"};
inline db::Params goods_row(const std::string& xh, int n) {
    // The number spreads the attributes: goods 41 gets brand 11, size 400x600, the name of
    // supplier 2 and a first price of 20.41. The supplier is one of the first ten, which
    // write_shared_content creates.
    return {xh, "品牌" + std::to_string(n % 30), std::to_string(300 + n % 5 * 100) + "x600", "A", "米白",
            "片", "瓷砖", supplier_name(1 + n % 10), money(100), money(100000), money(2000 + n % 700),
            money(1800), money(1700), money(1600), db::Value(), ""};
}

inline const std::vector<std::string> kBalanceColumns{"ck", "xh", "pp", "GG", "SH", "JB", "DW", "QCSL", "QCDJ",
                                                      "qcje", "xysl", "xydj", "xyje", "KCXX", "KCSX", "GYS", "BZ",
                                                      "sl1", "je1", "sl2", "je2", "rq", "flag"};
// Stock enough for every issue of the benchmarks, at a unit cost of 10.
inline db::Params balance_row(const std::string& warehouse, const std::string& xh, int n) {
    // Quantity, unit cost and amount must agree: 1 000 000.00 units at 10.000000 make 10 000
    // 000.00, written twice over. A changed unit cost also has to be changed in
    // DocumentWriter::stock_out. The date is the day before the bulk begins.
    return {warehouse, xh,         "品牌" + std::to_string(n % 30), "600x600",      "米白",
            "A",       "片",       money(100000000),                Decimal::from_units(10000000, 6),
            money(1000000000),     money(100000000),                Decimal::from_units(10000000, 6),
            money(1000000000),     money(100),                      money(100000), supplier_name(1 + n % 10),
            "",        money(0),   money(0),                        money(0),       money(0),
            "2018-12-31",          ""};
}

// One document kind's tables as the builder writes them.
struct LineValues {
    std::string xh;
    // The number `xh` was made from, 0 for LK01. It picks the brand by the same n % 30 as
    // goods_row, so a line and its goods show the same brand.
    int goods_number;
    std::int64_t quantity;  // whole units
    // Whole units times cents give cents, so amounts are exact integers until they are written.
    std::int64_t price;     // cents
};

inline const std::vector<std::string> kStockOutHeaderColumns{
    "dh", "rq", "djlx", "jhxs", "khbm", "khmc", "khlb", "dq1", "ck", "bm", "xsyuan", "dq2",
    "zsl", "zje", "fkje", "jsfs", "ccode", "kmmc", "GDH", "ydh", "rzzt", "zdr", "djbz", "cbje"};
// The shared columns do not stand in the header's order: dq2 comes right after dq1 here, but after
// xsyuan there.
inline const std::vector<std::string> kStockOutLineColumns{
    "xh", "pp", "gg", "sh", "jb", "dw", "sl", "dj", "je", "cbdj", "jjfs", "bz", "cbjemx", "dh",
    "rq", "djlx", "jhxs", "khbm", "khmc", "khlb", "dq1", "dq2", "ck", "bm", "xsyuan", "ydh", "rzzt"};
inline const std::vector<std::string> kStockInHeaderColumns{
    "dh", "rq", "djlx", "jhxs", "gysbm", "gysmc", "dq1", "ck", "ywy", "zsl",
    "zje", "fkje", "jsfs", "ccode", "kmmc", "CGDH", "ydh", "rzzt", "zdr", "djbz"};
inline const std::vector<std::string> kStockInLineColumns{"xh",   "pp",   "gg",    "sh",    "jb",  "dw",  "sl",
                                                          "dj",   "je",   "bz",    "dh",    "rq",  "djlx", "jhxs",
                                                          "gysbm", "gysmc", "dq1", "ck",    "ydh", "rzzt"};
inline const std::vector<std::string> kPurchaseHeaderColumns{"dh",  "rq",  "gysbm", "gysmc", "dq1", "ck",  "jhrq",
                                                             "ywy", "zsl", "zje",   "djzt",  "zdr", "djbz"};
inline const std::vector<std::string> kPurchaseLineColumns{"xh", "pp", "gg",    "sh",    "jb",  "dw", "sl",   "dj", "je",
                                                           "bz", "dh", "rq",    "gysbm", "gysmc", "dq1", "ck", "djzt"};
inline const std::vector<std::string> kLedgerColumns{"ck", "zy", "dh", "ydh", "xh", "sl", "dj",
                                                     "je", "jcsl", "JCDj", "jcje", "xh_id"};
inline const std::vector<std::string> kVoucherColumns{"j1", "j2", "LB", "j3", "j4", "j5", "j6", "J7", "J8", "flag"};
inline const std::vector<std::string> kVoucherLineColumns{"j0", "flag", "rq", "km_code", "j3", "j2", "j28",
                                                          "j29", "sl", "dj", "j4", "j5", "ysje"};

// Puts ID last in the column list, where the overload below puts its value. Tables written without
// it get their IDs from the database.
inline std::vector<std::string> with_id(std::vector<std::string> columns) {
    columns.push_back("ID");
    return columns;
}
inline db::Params with_id(db::Params row, std::int64_t id) {
    row.emplace_back(id);
    return row;
}

// Writes documents with their ledger rows and vouchers. Every row gets its
// ID here, counting on from the table's largest, so a ledger row can name
// its line (`xh_id`) before the line is sent; the caller resets the
// identities afterwards.
class DocumentWriter {
public:
    // Takes its starting IDs from what the tables hold now. Rows another writer still has buffered
    // are not seen and their IDs would be given out again, so that writer must be flushed first.
    explicit DocumentWriter(db::Connection& c)
        : out_header_(c, "CCD1", columns(kStockOutHeaderColumns)),
          out_lines_(c, "CCD2", columns(kStockOutLineColumns)),
          in_header_(c, "JCD1", columns(kStockInHeaderColumns)),
          in_lines_(c, "JCD2", columns(kStockInLineColumns)),
          order_header_(c, "cgd1", columns(kPurchaseHeaderColumns)),
          order_lines_(c, "cgd2", columns(kPurchaseLineColumns)),
          ledger_(c, "sptz", columns(kLedgerColumns)),
          vouchers_(c, "jzpz1", columns(kVoucherColumns)),
          voucher_lines_(c, "jzpz2", columns(kVoucherLineColumns)) {
        // The coalesce makes an empty table count as 0, so its first row gets ID 1.
        auto largest = [&c](const char* table) {
            return c.scalar(std::string("select coalesce(max(ID), 0) from ") + table).integer().value_or(0);
        };
        stock_out_id_ = largest("CCD1");
        stock_out_line_id_ = largest("CCD2");
        stock_in_id_ = largest("JCD1");
        stock_in_line_id_ = largest("JCD2");
        order_id_ = largest("cgd1");
        order_line_id_ = largest("cgd2");
        ledger_id_ = largest("sptz");
        voucher_id_ = largest("jzpz1");
        voucher_line_id_ = largest("jzpz2");
    }

    // A stock-out document; posted ones get their ledger rows and goods voucher.
    void stock_out(const std::string& dh, const std::string& date, const std::string& warehouse, int customer,
                   const std::vector<LineValues>& lines, bool posted) {
        const std::string state = posted ? "已入帐" : "未入帐";
        // Summed in whole units and cents while the lines are written, so the header totals match
        // the lines exactly.
        std::int64_t quantity = 0, amount = 0, cost = 0;
        for (auto& line : lines) {
            std::int64_t id = ++stock_out_line_id_;
            const std::int64_t je = line.quantity * line.price;
            // 1000 cents is the unit cost of 10 that balance_row gives the stock. An unposted
            // document has cost 0. A posted line of 3 units at 20.50 has an amount of 61.50 and a
            // cost of 30.00.
            const std::int64_t cb = posted ? line.quantity * 1000 : 0;
            quantity += line.quantity;
            amount += je;
            cost += cb;
            row(out_lines_, id,
                {line.xh, "品牌" + std::to_string(line.goods_number % 30), "600x600", "米白", "A", "片",
                 money(line.quantity * 100), money(line.price), money(je),
                 posted ? Decimal::from_units(10000000, 6) : Decimal::from_units(0, 6), 0, "", money(cb), dh, date,
                 "出仓单", "正常出库", customer_code(customer), customer_name(customer), "门市", "华南", "广州", warehouse,
                 "零售部", "李四", "", state});
            // The last value is the ID just given to the line, so the ledger row points at it
            // although both may still be in their buffers.
            if (posted)
                row(ledger_, ++ledger_id_,
                    {warehouse, "出仓蓝单", dh, "", line.xh, money(line.quantity * 100), money(line.price), money(je),
                     money(0), money(0), money(0), id});
        }
        // Written after the lines because it needs their totals. Header and lines fill separate
        // batches, so either can reach the database first.
        row(out_header_, ++stock_out_id_,
            {dh, date, "出仓单", "正常出库", customer_code(customer), customer_name(customer), "门市", "华南", warehouse,
             "零售部", "李四", "广州", money(quantity * 100), money(amount), db::Value(), "", "", "", "", "", state,
             "张三", "", money(cost)});
        // The voucher balances by construction: with amount 61.50 and cost 30.00, debits and
        // credits are both 91.50. The prefix C keeps its number apart from the J voucher of a
        // stock-in with the same document number.
        if (posted)
            voucher("C" + dh, date, amount, cost,
                    {{"113", amount, 0}, {"501", 0, amount}, {"507", cost, 0}, {"123", 0, cost}});
    }

    // Works as stock_out does, but carries no separate cost: the purchase amount is the value of
    // the goods, and a posted document's voucher has two lines instead of four.
    void stock_in(const std::string& dh, const std::string& date, const std::string& warehouse, int supplier,
                  const std::vector<LineValues>& lines, bool posted) {
        const std::string state = posted ? "已入帐" : "未入帐";
        std::int64_t quantity = 0, amount = 0;
        for (auto& line : lines) {
            std::int64_t id = ++stock_in_line_id_;
            const std::int64_t je = line.quantity * line.price;
            quantity += line.quantity;
            amount += je;
            row(in_lines_, id,
                {line.xh, "品牌" + std::to_string(line.goods_number % 30), "600x600", "米白", "A", "片",
                 money(line.quantity * 100), money(line.price), money(je), "", dh, date, "入库单", "正常入库",
                 supplier_code(supplier), supplier_name(supplier), "华南", warehouse, "", state});
            if (posted)
                row(ledger_, ++ledger_id_,
                    {warehouse, "入库蓝单", dh, "", line.xh, money(line.quantity * 100), money(line.price), money(je),
                     money(0), money(0), money(0), id});
        }
        row(in_header_, ++stock_in_id_,
            {dh, date, "入库单", "正常入库", supplier_code(supplier), supplier_name(supplier), "华南", warehouse, "王五",
             money(quantity * 100), money(amount), db::Value(), "", "", "", "", "", state, "张三", ""});
        if (posted) voucher("J" + dh, date, amount, 0, {{"123", amount, 0}, {"202", 0, amount}});
    }

    // Makes neither ledger rows nor a voucher, and has no unposted form: header and lines are
    // written as approved.
    void purchase_order(const std::string& dh, const std::string& date, const std::string& warehouse, int supplier,
                        const std::vector<LineValues>& lines) {
        std::int64_t quantity = 0, amount = 0;
        for (auto& line : lines) {
            const std::int64_t je = line.quantity * line.price;
            quantity += line.quantity;
            amount += je;
            row(order_lines_, ++order_line_id_,
                {line.xh, "品牌" + std::to_string(line.goods_number % 30), "600x600", "米白", "A", "片",
                 money(line.quantity * 100), money(line.price), money(je), "", dh, date, supplier_code(supplier),
                 supplier_name(supplier), "华南", warehouse, "已审核"});
        }
        // The document date is given twice, for `rq` and for `jhrq`.
        row(order_header_, ++order_id_,
            {dh, date, supplier_code(supplier), supplier_name(supplier), "华南", warehouse, date, "王五",
             money(quantity * 100), money(amount), "已审核", "张三", ""});
    }

    // Call it after the last document and before the identities are reset; until then the tail of
    // each table's rows exists only in memory.
    void flush() {
        for (auto* bulk : {&out_header_, &out_lines_, &in_header_, &in_lines_, &order_header_, &order_lines_, &ledger_,
                           &vouchers_, &voucher_lines_})
            bulk->flush();
    }

private:
    // In the vouchers written here an account is either debited or credited, with 0 on the other
    // side.
    struct VoucherLine {
        const char* account;
        std::int64_t debit, credit;  // cents
    };
    static std::vector<std::string> columns(const std::vector<std::string>& plain) { return with_id(plain); }
    static void row(BulkRows& bulk, std::int64_t id, db::Params values) { bulk.add(with_id(std::move(values), id)); }
    void voucher(const std::string& number, const std::string& date, std::int64_t amount, std::int64_t cost,
                 const std::vector<VoucherLine>& lines) {
        // Serves both as the row's ID and as its `j3` value.
        const std::int64_t serial = ++voucher_id_;
        // Voucher amounts have four decimal places, hence cents times 100: 9150 cents become
        // 91.5000. Amount plus cost is the total of either side of the lines.
        row(vouchers_, serial,
            {number, date, "转帐凭证", serial, "张三", "赵六", "赵六", Decimal::from_units((amount + cost) * 100, 4),
             Decimal::from_units((amount + cost) * 100, 4), "已登帐"});
        for (auto& line : lines)
            row(voucher_lines_, ++voucher_line_id_,
                {number, "已登帐", date, line.account, "", "单据" + number, Decimal::from_units(line.debit * 100, 4),
                 Decimal::from_units(line.credit * 100, 4), Decimal::from_units(0, 4), Decimal::from_units(0, 6), "",
                 Decimal::from_units(0, 6), Decimal::from_units(0, 4)});
    }

    BulkRows out_header_, out_lines_, in_header_, in_lines_, order_header_, order_lines_, ledger_, vouchers_,
        voucher_lines_;
    // The last ID given out per table; it is raised before use.
    std::int64_t stock_out_id_ = 0, stock_out_line_id_ = 0, stock_in_id_ = 0, stock_in_line_id_ = 0, order_id_ = 0,
                 order_line_id_ = 0, ledger_id_ = 0, voucher_id_ = 0, voucher_line_id_ = 0;
};

// The tables write_bulk fills. write_large_book drops and remakes their indexes and resets their
// identities, so a table added to the bulk belongs here too.
inline const std::vector<std::string> kBulkTables{"spda", "khda", "gysda", "spdamx", "CCD1", "CCD2", "JCD1",
                                                  "JCD2", "cgd1", "cgd2", "sptz", "jzpz1", "jzpz2", "maxdh"};

// Years of trade, with explicit IDs.
inline void write_bulk(db::Connection& c, const BookShape& shape) {
    {
        // Starts where the shared goods end and uses the goods number as ID. The documents below
        // draw goods from 1 upwards, so some name goods that write_shared_content adds only later.
        BulkRows goods(c, "spda", with_id(kGoodsColumns));
        for (int n = kBenchGoods + 1; n <= shape.goods; ++n) goods.add(with_id(goods_row(goods_code(n), n), n));
        goods.flush();
        BulkRows balances(c, "spdamx", with_id(kBalanceColumns));
        // Two warehouses per goods, so the goods number cannot serve as ID here.
        std::int64_t id = 0;
        for (int n = kBenchGoods + 1; n <= shape.goods; ++n)
            for (const char* warehouse : {"一号库", "二号库"})
                balances.add(with_id(balance_row(warehouse, goods_code(n), n), ++id));
        balances.flush();
        // Customers and, below, suppliers 1..10 come from write_shared_content, so the bulk starts
        // at 11.
        BulkRows customers(c, "khda", with_id({"lb", "khbm", "khmc", "dq", "lxr", "dh"}));
        for (int n = 11; n <= shape.customers; ++n)
            customers.add(with_id({"门市", customer_code(n), customer_name(n), "华南", "陈先生", "020-1234567"}, n));
        customers.flush();
        BulkRows suppliers(c, "gysda", with_id({"gysbm", "gysmc", "dq", "lxr", "dh"}));
        for (int n = 11; n <= shape.suppliers; ++n)
            suppliers.add(with_id({supplier_code(n), supplier_name(n), "华南", "林先生", "0757-1234567"}, n));
        suppliers.flush();
    }
    DocumentWriter writer(c);
    BulkRows counters(c, "maxdh", with_id({"rq", "lb", "xh"}));
    // The fixed seed makes each build produce the same rows.
    Sequence random{20240305};
    std::int64_t counter_id = 0;
    int out_done = 0, in_done = 0, order_done = 0;
    auto lines_of = [&](std::vector<LineValues>& lines) {
        lines.clear();
        for (int i = 0; i < kLinesPerDocument; ++i) {
            // Goods are drawn independently, so a document may name one twice. Quantities run from
            // 1 to 20 and prices from 5.00 to 99.99.
            int g = 1 + static_cast<int>(random.next(shape.goods));
            lines.push_back({goods_code(g), g, 1 + random.next(20), 500 + random.next(9500)});
        }
    };
    std::vector<LineValues> lines;
    for (int day = 0; day < shape.days; ++day) {
        const std::string date = date_after(day);
        const std::string prefix = compact(date);
        // How many documents must exist by the end of this day. For 50000 over 1826 days that is
        // 27 after the first day, 54 after the second and 82 after the third, so a day gets 27 or
        // 28 and the last day reaches the total exactly. The product is taken in 64 bits so that
        // larger shapes do not overflow.
        auto due = [&](int total) { return static_cast<int>(static_cast<std::int64_t>(total) * (day + 1) / shape.days); };
        // Restarts for each day and document kind, so a stock-in, a stock-out and an order can
        // share a number. Three digits hold up to 999 a day.
        int serial = 0;
        for (; in_done < due(shape.stock_in_documents); ++in_done) {
            lines_of(lines);
            // Every third document, counted over the whole run, goes to the second warehouse.
            writer.stock_in(prefix + code("", 3, ++serial), date, in_done % 3 ? "一号库" : "二号库",
                            1 + random.next(shape.suppliers), lines, true);
        }
        // After the loop `serial` is the last number used that day; a day without documents gets
        // no counter row.
        if (serial) counters.add(with_id({date, "进仓单", serial}, ++counter_id));
        serial = 0;
        for (; out_done < due(shape.stock_out_documents); ++out_done) {
            lines_of(lines);
            writer.stock_out(prefix + code("", 3, ++serial), date, out_done % 3 ? "一号库" : "二号库",
                             1 + random.next(shape.customers), lines, true);
        }
        if (serial) counters.add(with_id({date, "出仓单", serial}, ++counter_id));
        serial = 0;
        for (; order_done < due(shape.purchase_documents); ++order_done) {
            lines_of(lines);
            writer.purchase_order(prefix + code("", 3, ++serial), date, "一号库", 1 + random.next(shape.suppliers), lines);
        }
        if (serial) counters.add(with_id({date, "采购单", serial}, ++counter_id));
    }
    writer.flush();
    counters.flush();
}

// What both books hold: warehouses, a department, the benchmark goods and
// partners with their balances, LK01's history and the benchmark documents.
inline void write_shared_content(db::Connection& c) {
    // Documents and balances refer to warehouses by these names, so they must match kWarehouse and
    // the literals used elsewhere.
    c.execute("insert into ckda (ckbm, CKMC) values ('01', '一号库'), ('02', '二号库')");
    c.execute("insert into bmda (bmbm, BMMC) values ('01', '零售部')");
    // Without an ID column the database numbers these rows, so after the bulk the identities must
    // already have been reset.
    BulkRows goods(c, "spda", kGoodsColumns);
    for (int n = 1; n <= kBenchGoods; ++n) goods.add(goods_row(goods_code(n), n));
    goods.add(goods_row(kLookupGoods, 0));
    goods.flush();
    BulkRows balances(c, "spdamx", kBalanceColumns);
    for (int n = 1; n <= kBenchGoods; ++n)
        for (const char* warehouse : {"一号库", "二号库"}) balances.add(balance_row(warehouse, goods_code(n), n));
    for (const char* warehouse : {"一号库", "二号库"}) balances.add(balance_row(warehouse, kLookupGoods, 0));
    balances.flush();
    BulkRows customers(c, "khda", {"lb", "khbm", "khmc", "dq", "lxr", "dh"});
    BulkRows suppliers(c, "gysda", {"gysbm", "gysmc", "dq", "lxr", "dh"});
    // Ten partners cover what the documents below use: 1 + d % 2 and 1 + d % 10.
    for (int n = 1; n <= 10; ++n) {
        customers.add({"门市", customer_code(n), customer_name(n), "华南", "陈先生", "020-1234567"});
        suppliers.add({supplier_code(n), supplier_name(n), "华南", "林先生", "0757-1234567"});
    }
    customers.flush();
    suppliers.flush();

    // Made here, after the bulk has been flushed, so its IDs continue behind the bulk's.
    DocumentWriter writer(c);
    // LK01's history: one line in each of 30 documents of every kind, half
    // of them with the first customer or supplier, in 2018 before the bulk.
    for (int d = 0; d < kLookupLines; ++d) {
        const std::string date = date_after(d, 2018, 12, 1);
        const std::string dh = compact(date) + "001";
        // For d = 5 this is 2 units at 15.05. Even values of d go to partner 1, which makes 15 of
        // the 30.
        std::vector<LineValues> line{{kLookupGoods, 0, 1 + d % 4, 1500 + d}};
        writer.stock_out(dh, date, kWarehouse, 1 + d % 2, line, true);
        writer.stock_in(dh, date, kWarehouse, 1 + d % 2, line, true);
        writer.purchase_order(dh, date, kWarehouse, 1 + d % 2, line);
    }
    // The documents the benchmarks post: 20 lines, each line another goods.
    for (int d = 0; d < kBenchDocuments; ++d) {
        std::vector<LineValues> lines;
        for (int i = 0; i < kLinesPerDocument; ++i) {
            // Twenty consecutive numbers wrapped at 40 are all different: d = 30 takes goods
            // 31..40, then 1..10.
            int g = 1 + (d + i) % kBenchGoods;
            lines.push_back({goods_code(g), g, 1 + (d + i) % 5, 2000 + (d * 3 + i) % 50 * 10});
        }
        // Unposted, so neither call writes ledger rows or vouchers; that is left for the
        // benchmarks to do.
        writer.stock_out(bench_document_number(d), "2024-03-05", kWarehouse, 1 + d % 10, lines, false);
        writer.stock_in(bench_document_number(d), "2024-03-05", kWarehouse, 1 + d % 10, lines, false);
    }
    writer.flush();
    // Records the last serial used on that day, 200 for both kinds, in step with
    // bench_document_number.
    c.execute("insert into maxdh (rq, lb, xh) values ('2024-03-05', '出仓单', ?), ('2024-03-05', '进仓单', ?)",
              {kBenchDocuments, kBenchDocuments});
    // These tables got explicit IDs from the writer, which the database's own numbering does not
    // know of. It runs after the flush, when the rows are in the tables.
    for (auto& table : {"CCD1", "CCD2", "JCD1", "JCD2", "cgd1", "cgd2", "sptz", "jzpz1", "jzpz2"}) c.reset_identity(table);
}

// Fills the large book: the bulk tables' indexes go while the rows come in
// and are made again over all rows at the end.
inline void write_large_book(db::Connection& c, const BookShape& shape) {
    db::Transaction transaction(c);
    std::vector<db::TableDef> defs;
    for (auto& table : kBulkTables) {
        // Read before the indexes are dropped, because this definition is what they are made from
        // again at the end.
        auto def = c.table_def(table);
        if (!def) throw std::runtime_error("the template has no table " + table);
        for (auto& index : def->indexes) c.execute("drop index " + c.quote_identifier(index.name));
        defs.push_back(*def);
    }
    write_bulk(c, shape);
    // Needed before the shared content, which inserts without IDs: numbering from 1 would give
    // LK01, the 41st goods, the ID 41 that the bulk has already used.
    for (auto& def : defs) c.reset_identity(def.name);
    write_shared_content(c);  // after the bulk: the benchmark documents come last in ID order
    // Comes after both writers, so neither has to maintain the indexes row by row.
    for (auto& def : defs) c.create_indexes(def);
    transaction.commit();
}

}  // namespace detail

}  // namespace morvantis::bench
