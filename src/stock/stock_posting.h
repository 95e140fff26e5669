#pragma once
// Posting (入帐) and unposting (反入帐) of the stock documents into the stock
// balance `spdamx` and the stock ledger `sptz` at moving-average cost, and
// the quiet re-post that the batch re-post of the stock-out window runs.
// What a kind's posting does is its stock facet (kinds/stock_facet.h): the
// passes of its lines through the warehouses its header names (a stock-in,
// stock-out, damage, assembly or split one pass; a transfer two, into 调入库
// and out of 调出库), how an issue pass values its lines, the document types
// it posts and their ledger kinds, the product of its header; the issue
// cost facet says whether its lines keep the cost they went out at.
//
// Everything here works on the stored document: the header record and its
// lines are read from the database by column name (letter case ignored),
// the lines in `ID` order. No window is needed; the windows ask their
// confirmation questions first, show the refusals (the driver's
// documents::PostingRefused, which carries StockRefused's reason and text)
// and answer the issue-cost question through the callback.
//
// The engine is the stock step of the document posting driver
// (documents/posting/document_posting.h), which owns the transaction, the lock of
// the stock book (stock/stock_book.h), the posting state and the
// issue-cost questions. A movement is planned first (the header, its lines
// and the balances of all its lines read at once, the movements computed in
// memory by the balance rules, stock_balance.h), with every refusal found
// before anything is written; then written (the balance updates and cost
// prices sent together, the ledger rows inserted together).
//
// A line that would issue at a cost of 0 takes the operator's answer from
// IssueCostAnswers; an answer not given yet is IssueCostWanted, thrown while
// planning, so the driver can end its reading transaction, ask with the
// balances free, and plan again.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/decimal.h"
#include "kinds/field_refusal.h"
#include "kinds/posting_state.h"
#include "platform/db/connection.h"

namespace morvantis::kinds {
struct DocumentKind;
enum class Direction;
}  // namespace morvantis::kinds

namespace morvantis::stock {

// The issue-cost question: an input box with this title and
// issue_cost_prompt(model), no default text.
inline constexpr const char* kIssueCostTitle = "软件信息";
std::string issue_cost_prompt(const std::string& goods_model);

// The sign of a direction as the windows pass it: "+" receipt, "-" issue.
std::string_view direction_text(kinds::Direction direction);

// Why the stock movement of a document was refused. Nothing was written.
// The posting driver hands it on as its own refusal
// (documents::PostingRefused), with the same reason, text and field: a
// refusal over an empty warehouse names the warehouse's column, one over
// the document type the type's.
class StockRefused : public std::runtime_error, public kinds::NamesField {
public:
    enum class Reason {
        NoDocument,   // no header record of that number
        InvalidType,  // stock-in or stock-out of another document type
        NoWarehouse,  // a warehouse the kind's passes name is empty
        InvalidCost,  // a typed issue cost too large to be stored
    };
    StockRefused(Reason reason, const std::string& message, std::string field_column = {})
        : std::runtime_error(message), kinds::NamesField(std::move(field_column)), reason_(reason) {}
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
// anything that is not a number. Throws StockRefused (InvalidCost) for a
// number too large for a unit cost.
Decimal issue_cost_from_answer(const std::optional<std::string>& answer);

// What a posting did.
struct PostingResult {
    int lines_moved = 0;  // lines with a goods model, each moved one balance row
    int ledger_rows = 0;  // rows appended to the stock ledger
    // Stock-out: the cost total written into `cbje` ("0.00").
    std::optional<Decimal> cost_total;
    // The rows the write carried the posting state into (see write()).
    kinds::PostingStateRows state_written;
};

// What the stock step does with the stored document.
//  Post: in each pass every line with a goods model moves its balance in
//  the pass's warehouse (receipt, issue at cost or issue at its amount),
//  the lines and an assembly's or split's product get their ledger rows
//  (with the unit cost an issue went out at), the lines of a kind that
//  keeps its issue cost get it (and the header the total).
//  Repost: the same, whatever the stored state (the batch re-post).
//  Unpost: every movement of the posting is reversed on the columns it
//  moved, in the posting's order: a received line goes back out at its
//  amount, a line issued at cost comes back at the cost it went out at
//  (the one the line keeps, or the one its ledger row recorded), a line
//  issued at its amount comes back at that amount, the assembled product
//  goes back out of the receipts, the split product comes back at the cost
//  it left at; every ledger row the posting wrote gets a mirror row
//  (quantity and amount negated, the same cost, `frz` 1). The kept issue
//  costs and the cost total stay; the balance dates too, unless the kind's
//  unposting dates its rows.
enum class StockAction { Post, Repost, Unpost };

// Thrown while planning when the line issuing `goods` at a cost of 0 has no
// answer yet and the planner may not ask now: nothing was written.
struct IssueCostWanted {
    std::string goods;
};

// The answers to the issue-cost questions of one posting, in the order the
// lines asked them; kept across the driver's restarts, so a question is
// asked again only when the stock it was asked for changed meanwhile.
class IssueCostAnswers {
public:
    explicit IssueCostAnswers(IssueCostPrompt ask) : ask_(std::move(ask)) {}
    // Before each planning: the lines ask from the first answer again.
    void restart() { next_ = 0; }
    // The cost of the next line that issues `goods` at a cost of 0: its
    // answer, asked now when `ask_now`, else IssueCostWanted. Without a
    // prompt, 0.
    Decimal cost_for(const std::string& goods, bool ask_now);
    // Asks the question for `goods` and keeps the answer (rounded).
    void ask(const std::string& goods);

private:
    IssueCostPrompt ask_;
    std::vector<std::pair<std::string, Decimal>> answers_;
    std::size_t next_ = 0;
};

// The stock movement of one document, planned and not yet written. Planned
// and written inside the driver's transaction, after lock_stock_book, so
// the balances it read are the ones it writes.
class StockMovement {
public:
    // Reads the stored document of `kind` (a kind with a stock facet) and
    // computes its movements; writes nothing. Throws StockRefused
    // (NoDocument, InvalidType, NoWarehouse, InvalidCost), IssueCostWanted,
    // db::DbError, or what the cost prompt throws.
    static StockMovement plan(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                              StockAction action, IssueCostAnswers& costs, bool ask_now);
    // The selects plan reads first, for a caller to send with its own in
    // one batch (one round trip on the server engine): the header, its lines
    // and, where a statement costs a round trip, the stored balances of the
    // goods of the lines (and the header's product) in the warehouses the
    // header names. Reads nothing itself but the tables' definitions.
    static std::vector<db::Connection::BatchStatement> reads(db::Connection& connection,
                                                             const kinds::DocumentKind& kind, const std::string& number);
    // plan, given the results of reads() in their order.
    static StockMovement plan(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                              StockAction action, IssueCostAnswers& costs, bool ask_now,
                              std::vector<db::ResultSet> read);

    // Writes the planned movement: balances, kept costs and cost total,
    // ledger rows. With a `posting_state`, the update of the header's cost
    // total writes it too, and so does the update of the lines' kept costs
    // when every line of the document gets one (PostingResult::state_written
    // says which rows hold it). Throws db::DbError.
    PostingResult write(db::Connection& connection, const char* posting_state = nullptr) const;

    StockMovement(StockMovement&&) noexcept;
    StockMovement& operator=(StockMovement&&) noexcept;
    ~StockMovement();

private:
    struct Planned;
    explicit StockMovement(std::unique_ptr<Planned> planned);
    std::unique_ptr<Planned> planned_;
};

// The numbers of the kind's posted documents, in number order: what the
// batch re-post walks.
std::vector<std::string> posted_documents(db::Connection& connection, const kinds::DocumentKind& kind);

}  // namespace morvantis::stock
