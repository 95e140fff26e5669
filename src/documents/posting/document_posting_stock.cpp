#include "documents/posting/document_posting_stock.h"

#include <optional>

#include "documents/posting/document_posting_step.h"
#include "stock/stock_book.h"

namespace morvantis::documents {

namespace {

posting::StockAction stock_action(PostingAction action) {
    switch (action) {
        case PostingAction::Post: return posting::StockAction::Post;
        case PostingAction::Repost: return posting::StockAction::Repost;
        case PostingAction::Unpost: return posting::StockAction::Unpost;
    }
    return posting::StockAction::Post;
}

class StockStep : public PostingStep {
public:
    void lock(db::Connection& connection) override { posting::lock_stock_book(connection); }

    void prepare(const PostingRun& run) override {
        movement_.reset();
        movement_ = posting::StockMovement::plan(run.connection, run.kind, run.number, stock_action(run.action),
                                                 run.costs, run.ask_now);
    }

    void write(const PostingRun& run, PostingOutcome& outcome) override {
        outcome.stock = movement_->write(run.connection, run.state);
        outcome.state_written.header = outcome.state_written.header || outcome.stock.state_written.header;
        outcome.state_written.lines = outcome.state_written.lines || outcome.stock.state_written.lines;
    }

private:
    std::optional<posting::StockMovement> movement_;
};

}  // namespace

std::unique_ptr<PostingStep> stock_posting_step() { return std::make_unique<StockStep>(); }

}  // namespace morvantis::documents
