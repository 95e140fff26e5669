#pragma once
// The stock facets of a document kind: how its posting moves the stock
// balance `spdamx` and writes the stock ledger `sptz` (StockPosting), and
// the issue cost that its lines keep (IssueCost). The posting engine
// (stock/stock_posting) reads them; nothing here runs.
#include <string_view>
#include <vector>

namespace morvantis::kinds {

// Which way a pass moves the stock of its warehouse: in at the line's
// amount, or out.
enum class Direction { Receipt, Issue };

// What an issue takes out of the stock: the quantity at the warehouse's
// moving-average cost (asking for a cost when it is 0), or the line's own
// amount, the remaining stock's unit cost following what is left (a
// transfer, whose receiving warehouse gets that same amount; damage, whose
// voucher writes off that same amount).
enum class Valuation { AtCost, AtAmount };

// One pass of a document's lines through the stock of one warehouse. The
// stock documents of today make one pass through the header's warehouse;
// a transfer makes two, into one warehouse and out of another.
struct StockPass {
    Direction direction;
    // The header column that names the warehouse.
    std::string_view warehouse_column;
    // The ledger kind (`sptz.zy`) of the pass's rows for a normal document,
    // and for a return (empty when the kind has no returns).
    std::string_view ledger;
    std::string_view return_ledger{};
    // How an issue pass values its lines; a receipt is always at its amount.
    Valuation valuation = Valuation::AtCost;
};

struct StockPosting {
    // The document types (`djlx`) that post: a normal document and a
    // return; any other type is refused. An empty normal type posts every
    // document as a normal one.
    std::string_view normal_type;
    std::string_view return_type;
    // The passes of the lines, in the order they run.
    std::vector<StockPass> passes;
    // The refusal when a warehouse the passes name is empty; empty: the
    // posting's own ("仓库为空，不能入帐！").
    std::string_view no_warehouse_message{};
    // Whether an unposting dates the balance rows it moves with the
    // document's date, as the posting does; otherwise it leaves their dates.
    bool unposting_dates_rows = false;
    // The header's product (assembly, split): moves against the first pass
    // in its warehouse and writes rows of this ledger kind; empty: none.
    std::string_view product_ledger{};

    bool has_product() const { return !product_ledger.empty(); }
    bool has_types() const { return !normal_type.empty(); }
};

// The cost at which a kind's lines went out, kept on the lines (the
// stock-out): the posting writes it, the save clears it, the operator
// never sees it.
struct IssueCost {
    std::string_view line_price;    // the unit cost of each line
    std::string_view line_amount;   // unit cost times quantity, made current before the lines are queried
    std::string_view header_total;  // the document's cost total
    std::string_view line_caption;  // the unit cost's caption in the lines grid
    int grid_column;                // the lines grid column that shows it: hidden, and left out of the print
};

}  // namespace morvantis::kinds
