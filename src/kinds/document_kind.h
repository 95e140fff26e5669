#pragma once
// A document kind: the names every kind has (its tables, its line
// procedure, its numbering key, its settings row, its print right and
// template), what it does with its documents (DocumentRules), and the
// window facet every kind carries (window_facet.h), and the optional facets
// of the kinds that have them: how it posts to stock, the issue cost its
// lines keep, its vouchers, the mark of a voucher made by its own command. Generic code asks the facet it needs
// (`kind.stock`, `kind.rules.negates_returns`); it never asks which kind it
// has, nor spells a kind's tables.
//
// The table of the twelve kinds is document_kinds.cpp; the optional facets
// are declared in stock_facet.h and voucher_facet.h.
#include <string>
#include <string_view>

#include "kinds/window_facet.h"

namespace morvantis::kinds {

struct StockPosting;      // stock_facet.h
struct IssueCost;         // stock_facet.h
struct DocumentVouchers;  // voucher_facet.h
struct VoucherMark;       // voucher_facet.h

// Which lines count as blank, for the save and the tidy that remove them,
// in terms of the kind's blank-line columns (BlankLineColumns).
enum class BlankLines {
    None,          // none are removed
    ModelEmpty,    // a key (goods model, account code) that is empty or blank (a null one stays)
    ModelOrBrand,  // no key or no brand: null, empty or blank
};

// The line columns that tell a blank line: the key, the first line column
// (the goods model on goods lines, the account code on account lines), and
// the goods brand.
struct BlankLineColumns {
    std::string_view key = "xh";
    std::string_view brand = "pp";
};

// What a kind does with its documents.
struct DocumentRules {
    // Posted and unposted from its window (the post and unpost buttons).
    bool posts = false;
    // No cell of a posted document opens for editing.
    bool locks_posted_lines = false;
    // A return (the stock facet's return type) is stored with negative
    // quantities and each amount as quantity times price.
    bool negates_returns = false;
    // The save needs the selling department and holds the department's
    // minimum sale price on a normal sale.
    bool checks_sale_prices = false;
    // The save checks every line of a normal document (the stock facet's
    // normal type) against the stock of the header's warehouse; a shortage
    // is told and the document saved, but not fit for posting.
    bool checks_stock = false;
    BlankLines blank_lines_on_save = BlankLines::None;
    BlankLines blank_lines_on_tidy = BlankLines::ModelEmpty;
    // The header column of the salesman, which the settings window copies
    // into the lines of every document; empty: none.
    std::string_view salesman_column;
    // The caption of the line column whose value chooses which of a lines
    // grid column's two line formulas runs: "1" the first (`calc1`), "0"
    // the second (`calc2`), anything else neither. Empty: always the first.
    std::string_view pricing_method_caption;
};

struct DocumentKind {
    std::string kind;            // "出仓单": the numbering key (maxdh.lb) and the new-line copy's setting.djmc
    std::string form;            // "frmccd": the window's name in the catalogue
    std::string header_table;    // "CCD1"
    std::string lines_table;     // "CCD2"
    std::string line_procedure;  // "addCCD2", also the gridoption name of the grid's columns
    int header_slots = 22;       // header slots of the window: 22 or 24
    std::string settings_name;   // setting.djmc of the settings window and the print
    std::string print_right;     // "出仓单打印"
    std::string print_template;  // "CCD.xls", in the program folder
    // The width of the lines grid's row-marker column in twips; 0: as the grid draws it.
    int row_header_twips = 0;
    DocumentRules rules;
    BlankLineColumns blank_line_columns;
    DocumentWindowFacet window;
    const StockPosting* stock = nullptr;         // posts to the stock balance and ledger
    const IssueCost* issue_cost = nullptr;       // its lines keep the cost they went out at
    const DocumentVouchers* vouchers = nullptr;  // posting makes vouchers of it
    const VoucherMark* voucher_mark = nullptr;   // its voucher is made by its own command, and marked
};

}  // namespace morvantis::kinds
