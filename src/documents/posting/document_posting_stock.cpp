/*
 * Adapts the stock movement to the posting driver: the plan made in prepare_from is held in
 * movement_ until write carries it out, so a write needs a successful prepare before it. The same
 * step object serves again when the driver restarts, for instance after an issue cost was asked.
 */
#include "documents/posting/document_posting_stock.h"

#include <optional>

#include "documents/posting/document_posting_step.h"
#include "stock/stock_book.h"

namespace morvantis::documents {

namespace {

stock::StockAction stock_action(PostingAction action) {
    switch (action) {
        case PostingAction::Post: return stock::StockAction::Post;
        case PostingAction::Repost: return stock::StockAction::Repost;
        case PostingAction::Unpost: return stock::StockAction::Unpost;
    }
    // Reached only by a value outside the enum, since the three cases above return.
    return stock::StockAction::Post;
}

class StockStep : public PostingStep {
public:
    std::vector<std::string> tables() const override { return stock::stock_book_tables(); }

    void lock(db::Connection& connection) override { stock::lock_stock_book(connection); }

    void prepare(const PostingRun& run) override { prepare_from(run, run.connection.query_batch(first_reads(run))); }

    // The header, the lines and (on the server) the balances they move.
    std::vector<db::Connection::BatchStatement> first_reads(const PostingRun& run) override {
        return stock::StockMovement::reads(run.connection, run.kind, run.number);
    }

    void prepare_from(const PostingRun& run, std::vector<db::ResultSet> read) override {
        // Drops the plan of an earlier attempt first: planning may throw to have a cost asked, and
        // no stale movement may remain then.
        movement_.reset();
        movement_ = stock::StockMovement::plan(run.connection, run.kind, run.number, stock_action(run.action),
                                                 run.costs, run.ask_now, std::move(read));
    }

    void write(const PostingRun& run, PostingOutcome& outcome) override {
        outcome.stock = movement_->write(run.connection, run.state);
        // Joined with or, so a state row already reported by an earlier step stays reported.
        outcome.state_written.header = outcome.state_written.header || outcome.stock.state_written.header;
        outcome.state_written.lines = outcome.state_written.lines || outcome.stock.state_written.lines;
    }

private:
    std::optional<stock::StockMovement> movement_;
};

}  // namespace

std::unique_ptr<PostingStep> stock_posting_step() { return std::make_unique<StockStep>(); }

}  // namespace morvantis::documents
