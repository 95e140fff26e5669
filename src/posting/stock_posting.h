#pragma once
// Posting (入帐) and unposting (反入帐) of stock-in, stock-out, assembly and
// split documents into the stock balance `spdamx` and the stock ledger
// `sptz` at moving-average cost, and the quiet re-post of a stock-out
// document that the batch re-post of the stock-out window runs.
//
// Everything here works on the stored document: the header record and its
// lines are read from the database by column name (letter case ignored),
// the lines in `ID` order. No window is needed; the windows ask their
// confirmation questions first, show the refusals (PostingRefused::what())
// and answer the issue-cost question through the callback.
//
// Each call is one transaction (joining the caller's when there is one):
// balances, ledger rows, cost prices, cost total and posting state all
// change or none does. A refusal is found before anything is written and
// leaves a caller's transaction usable; any other failure (a database
// error, an exception from the cost callback) rolls the work back, and
// inside a caller's transaction rolls that back too.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::posting {

// The posting state texts (`rzzt`).
inline constexpr const char* kPosted = "已入帐";
inline constexpr const char* kNotPosted = "未入帐";

// The questions the windows ask before they call.
inline constexpr const char* kPostQuestion = "请确认是否入帐？";
inline constexpr const char* kUnpostQuestion = "请确认是否反入帐？";

inline constexpr const char* kAlreadyPostedMessage = "该单据已入帐！";
inline constexpr const char* kNotPostedMessage = "该单据未入帐！";

// The issue-cost question: an input box with this title and
// issue_cost_prompt(model), no default text.
inline constexpr const char* kIssueCostTitle = "软件信息";
std::string issue_cost_prompt(const std::string& goods_model);

// The batch re-post of the stock-out window: the access code it asks for
// (exact, letter case counts), the prompt of that input box and the question.
inline constexpr const char* kBatchRepostAccessCode = "TOVELK417";
inline constexpr const char* kBatchRepostAccessPrompt =
    "你没有进入的权限,请退出本窗口,否则,系统将可能会出现数据严重错误-系统管理员宣:";
inline constexpr const char* kBatchRepostQuestion = "是否确定要批量入帐吗?";
// True only for the access code typed exactly; a cancel (nullopt) is false.
bool batch_repost_access_granted(const std::optional<std::string>& answer);

// Which way a document's lines move: received ("+") or issued at
// moving-average cost ("-"). The product in the header of an assembly or
// split moves the other way.
enum class Direction { Receipt, Issue };
std::string_view direction_text(Direction direction);  // "+" or "-"

// A kind of stock document: its tables, the direction of its lines and the
// ledger kinds (`sptz.zy`) it writes.
struct StockDocumentKind {
    std::string_view name;          // "进仓单", for messages
    std::string_view header_table;  // "JCD1"
    std::string_view lines_table;   // "JCD2"
    Direction lines;
    // Stock-in and stock-out: the document type (`djlx`) of a normal
    // document and of a return, with the ledger kind of each. Assembly and
    // split take any type: `normal_type` is empty and every document writes
    // `normal_ledger` for its lines.
    std::string_view normal_type;
    std::string_view normal_ledger;
    std::string_view return_type;
    std::string_view return_ledger;
    // Assembly and split: the ledger kind of the header's product; empty
    // for the others.
    std::string_view product_ledger;

    bool has_product() const { return !product_ledger.empty(); }
};

inline constexpr StockDocumentKind kStockIn{.name = "进仓单",
                                            .header_table = "JCD1",
                                            .lines_table = "JCD2",
                                            .lines = Direction::Receipt,
                                            .normal_type = "入库单",
                                            .normal_ledger = "入库蓝单",
                                            .return_type = "退货单",
                                            .return_ledger = "入库红单",
                                            .product_ledger = ""};
inline constexpr StockDocumentKind kStockOut{.name = "出仓单",
                                             .header_table = "CCD1",
                                             .lines_table = "CCD2",
                                             .lines = Direction::Issue,
                                             .normal_type = "出仓单",
                                             .normal_ledger = "出仓蓝单",
                                             .return_type = "退货单",
                                             .return_ledger = "出仓红单",
                                             .product_ledger = ""};
inline constexpr StockDocumentKind kAssembly{.name = "组装单",
                                             .header_table = "ZZD1",
                                             .lines_table = "ZZD2",
                                             .lines = Direction::Issue,
                                             .normal_type = "",
                                             .normal_ledger = "组装材料",
                                             .return_type = "",
                                             .return_ledger = "",
                                             .product_ledger = "组装成品"};
inline constexpr StockDocumentKind kSplit{.name = "拆分单",
                                          .header_table = "CFD1",
                                          .lines_table = "CFD2",
                                          .lines = Direction::Receipt,
                                          .normal_type = "",
                                          .normal_ledger = "拆分入库",
                                          .return_type = "",
                                          .return_ledger = "",
                                          .product_ledger = "拆分出库"};

// The kind whose header table is `header_table` (letter case ignored);
// nullptr when it is none of the four.
const StockDocumentKind* find_stock_document_kind(std::string_view header_table);

// Why a posting or unposting was refused. Nothing was written.
class PostingRefused : public std::runtime_error {
public:
    enum class Reason {
        NoDocument,     // no header record of that number
        AlreadyPosted,  // post: the stored state is "已入帐"
        NotPosted,      // unpost: the stored state is not "已入帐"
        InvalidType,    // stock-in or stock-out of another document type
        NoWarehouse,    // the header's warehouse is empty
        InvalidCost,    // a typed issue cost too large to be stored
    };
    PostingRefused(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// Asked when a line is issued from a balance whose unit cost is 0: gets
// the goods model, returns the text the operator typed, nullopt when the
// input box was cancelled. A number gives the issue cost (rounded to six
// places); anything else, a cancel, or no callback at all gives cost 0 and
// the posting goes on.
using IssueCostPrompt = std::function<std::optional<std::string>(const std::string& goods_model)>;

// The cost a typed answer gives: the number rounded to "0.000000", 0 for
// anything that is not a number. Throws PostingRefused (InvalidCost) for a
// number too large for a unit cost.
Decimal issue_cost_from_answer(const std::optional<std::string>& answer);

// What a posting did.
struct PostingResult {
    int lines_moved = 0;  // lines with a goods model, each moved one balance row
    int ledger_rows = 0;  // rows appended to the stock ledger
    // Stock-out: the cost total written into `cbje` ("0.00").
    std::optional<Decimal> cost_total;
};

// Posts the stored document `number` of `kind`: every line with a goods
// model moves its balance in the header's warehouse (receipt or issue
// rule), the lines and an assembly's or split's product get their ledger
// rows, a stock-out's lines get their issue cost in `cbdj` and the header
// the total in `cbje`, and the header and all lines get `rzzt` "已入帐".
// Throws PostingRefused (NoDocument, AlreadyPosted, InvalidType,
// NoWarehouse, InvalidCost), db::DbError, or whatever `ask_cost` throws.
PostingResult post_stock_document(db::Connection& connection, const StockDocumentKind& kind, const std::string& number,
                                  const IssueCostPrompt& ask_cost = {});

// Unposts the stored document: the lines move back (a stock-out line at its
// recorded `cbdj`, an assembly component at its line price `dj`), the
// product of an assembly or split moves once more the other way, every
// ledger row the posting wrote gets a mirror row with negated quantity and
// amount, and `rzzt` becomes "未入帐" in the header and all lines. The
// balance dates, the stock-out cost prices and the cost total stay.
// Throws PostingRefused (NoDocument, NotPosted, InvalidType, NoWarehouse)
// or db::DbError.
PostingResult unpost_stock_document(db::Connection& connection, const StockDocumentKind& kind,
                                    const std::string& number);

// The batch re-post of one stock-out document: posts it as
// post_stock_document does, whatever its stored state, asking nothing but
// the issue cost. Throws PostingRefused (NoDocument, InvalidType,
// NoWarehouse, InvalidCost), db::DbError, or what `ask_cost` throws.
PostingResult repost_stock_out_document_quietly(db::Connection& connection, const std::string& number,
                                                const IssueCostPrompt& ask_cost = {});

// The stored posting state `rzzt` of the document, trimmed ("" when null);
// nullopt when there is no such document.
std::optional<std::string> stored_posting_state(db::Connection& connection, const StockDocumentKind& kind,
                                                const std::string& number);

// The numbers of the posted stock-out documents, in number order: what the
// batch re-post walks.
std::vector<std::string> posted_stock_out_documents(db::Connection& connection);

}  // namespace morvantis::posting
