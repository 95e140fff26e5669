#pragma once
// The stock step of the posting driver, for a kind with a stock facet: the
// stock engine (stock/stock_posting.h) planning and writing the
// document's movement in the stock book, under the book's lock.
#include <memory>

namespace morvantis::documents {

class PostingStep;

std::unique_ptr<PostingStep> stock_posting_step();

}  // namespace morvantis::documents
