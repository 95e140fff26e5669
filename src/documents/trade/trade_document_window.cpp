/*
 * Drives the window of a trade document, with one class serving each kind that has a trade facet.
 * The facet and the kind's rules decide which links, posting buttons and line fills a window gets;
 * the work itself is mostly handed to shared document actions that take the window as their
 * argument. Commands that may change or rebind the lines call after_lines_bound() afterwards.
 * Results that other windows need, such as whether a posting succeeded or where pulled lines go,
 * travel through the shared context_.
 */
#include "documents/trade/trade_document_window.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "common/text.h"
#include "documents/trade/sale_line_fill.h"
#include "documents/trade/trade_history.h"
#include "documents/document_commands.h"
#include "documents/document_posting_actions.h"
#include "documents/trade/trade_save_actions.h"
#include "forms/document_pull_actions.h"
#include "forms/goods_fill.h"
#include "forms/goods_picker_window.h"
#include "kinds/document_kinds.h"
#include "kinds/posting_state.h"
#include "kinds/stock_facet.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/link_label.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "rules/field_rules.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::documents {

// The kind must have a trade facet, as it is dereferenced here without a test;
// register_trade_windows skips kinds that lack one.
TradeDocumentWindow::TradeDocumentWindow(session::WindowCatalog& catalog, const kinds::DocumentKind& kind,
                                         QWidget* parent)
    : forms::DocumentWindow(catalog, kind, parent), trade_(*kind.trade) {
    auto action = [this](auto step) { return ui::window_action(this, step); };
    connect(uc_save1, &ui::PictureButton::pressed, this, action(&TradeDocumentWindow::save));
    connect(uc_delete1, &ui::PictureButton::pressed, this, action(&TradeDocumentWindow::delete_line));
    connect(uc_datamodi1, &QPushButton::clicked, this, action(&TradeDocumentWindow::tidy));
    connect(uc_print1, &ui::PictureButton::pressed, this, action(&TradeDocumentWindow::print));
    connect(uc_option1, &ui::PictureButton::pressed, this, action(&TradeDocumentWindow::open_settings));
    connect(uc_search1, &ui::PictureButton::pressed, this, action(&TradeDocumentWindow::search_lines));
    connect(unlook1, &QPushButton::clicked, this, action(&TradeDocumentWindow::browse_documents));
    // Kinds that do not post get neither the buttons nor their connections, and post() and
    // unpost() repeat the test for calls that arrive another way.
    if (kind_.rules.posts) {
        add_posting_buttons();
        connect(uc_rz1, &QPushButton::clicked, this, action(&TradeDocumentWindow::post));
        connect(uc_frz1, &QPushButton::clicked, this, action(&TradeDocumentWindow::unpost));
    }
    // An empty caption means the kind has no such link, and the member stays null. The length is
    // passed along because a string_view need not end in a zero byte.
    auto link = [this](std::string_view caption, const char* name, kinds::TradeLink action) -> QLabel* {
        if (caption.empty()) return nullptr;
        QLabel* label = add_link(QString::fromUtf8(caption.data(), static_cast<int>(caption.size())), name);
        connect(static_cast<ui::LinkLabel*>(label), &ui::LinkLabel::clicked, this,
                ui::window_action([this, action] { show_link(action); }));
        return label;
    };
    Label2 = link(trade_.label2, "Label2", trade_.action2);
    Label3 = link(trade_.label3, "Label3", kinds::TradeLink::GoodsHistory);
    Label4 = link(trade_.label4, "Label4", kinds::TradeLink::PartnerHistory);
    // Without a second link its frame would stand empty, so it is hidden.
    if (!Label2) Frame3->hide();
    // The thin line starts the hidden batch re-post.
    if (trade_.batch_repost) Frame2->installEventFilter(this);
}

// Acts on the release of the left button over Frame2 and consumes that event; everything else goes
// on to the base class. Frame2 is watched only on kinds with batch_repost.
bool TradeDocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ui::run_window_action([this] { batch_repost(); });
        return true;
    }
    return forms::DocumentWindow::eventFilter(watched, event);
}

// --- Lines ---

void TradeDocumentWindow::fill_line_from_code(const std::string& code) {
    // Without an account connection, a line host or line fields there is nothing to look up or
    // fill, so the typed code is left as it is.
    if (!context_.account_connection) return;
    db::Connection& connection = *context_.account_connection;
    rules::LineHost* line = lines();
    if (!line || line->line_field_count() == 0) return;
    try {
        // The first line field names the column searched for the goods. No query back means no
        // fill and no message.
        auto query = forms::goods_query(connection, kind_.line_procedure, trim(line->line_field_name(0)),
                                        {{"xh", forms::typed_code(code)}});
        if (!query) return;
        // Sale lines also depend on the header's customer, sale form and warehouse, so these are
        // read from the window at the moment of filling. Changing them later does not by itself
        // refill a line here.
        if (trade_.sale_lines) {
            fill_stockout_line_from_goods(context_, *line, kind_.settings_name, text_of_column("khbm"),
                                          text_of_column("jhxs"), text_of_column("ck"), *query);
        } else {
            forms::fill_line_from_goods(context_, *line, *query);
        }
    } catch (const std::exception& e) {
        // Database errors end here as a message, so a failed lookup does not throw into the code
        // that handles the typed entry.
        ui::messages().info("读取商品资料失败:\n" + std::string(e.what()));
    }
}

void TradeDocumentWindow::open_goods_picker() {
    const std::string layout = ascii_upper(kind_.line_procedure);
    if (trade_.sale_lines) {
        // A normal sale picks from all goods; another issue needs its warehouse first.
        int issue = slot_of_caption("销货形式");
        if (issue < 0) return;
        // With the form "正常出库" an empty warehouse is accepted; with another form, or none chosen
        // yet, the same empty warehouse stops the picker with a message.
        if (trim(field_text(issue)) != kNormalSale && trim(text_of_caption("仓库")).empty()) {
            ui::messages().info("请先选择仓库名称");
            return;
        }
    }
    forms::open_goods_picker(*this, std::string(trade_.caller_tag), layout);
}

void TradeDocumentWindow::new_command() {
    if (trade_.sale_lines) rebind_lines();
    add_document_or_line();
    after_lines_bound();
    int last = vsgrid1->row_count() - 1;
    // An empty grid has last at -1, and then no cell is made current.
    if (last >= 0) vsgrid1->set_current(last, 0);
    vsgrid1->set_column_width_twips(0, 2000);
    vsgrid1->setFocus();
    place_browse_button();
}

// --- Save, delete, tidy ---

SaveOutcome TradeDocumentWindow::save() {
    // The lines are set up again whatever the outcome, and the outcome is returned so that post()
    // can decide on it.
    SaveOutcome outcome = save_trade_document(*this);
    after_lines_bound();
    return outcome;
}

void TradeDocumentWindow::delete_line() {
    // The document is saved only when the deletion reports that a save is due; the facet's flag is
    // passed in to settle the case of an empty delete.
    if (delete_current_line(*this, trade_.saves_after_empty_delete)) save();
}

void TradeDocumentWindow::tidy() {
    tidy_kind_documents(*this);
}

// --- Posting ---

void TradeDocumentWindow::post() {
    if (!kind_.rules.posts) return;
    // Cleared before saving, so a refused save leaves it false. SavedShort stops the posting as
    // well: the document is stored, but stock was reported missing or insufficient.
    context_.save_succeeded = false;
    // Only a document saved without stock problems is posted.
    if (save() != SaveOutcome::Saved) return;
    context_.save_succeeded = post_from_window(*this);
    after_lines_bound();
}

// Unlike post(), this does not save first, so edits still on screen are not stored by this method.
void TradeDocumentWindow::unpost() {
    if (!kind_.rules.posts) return;
    context_.save_succeeded = unpost_from_window(*this, trade_.unpost_asks_access_code);
    after_lines_bound();
}

void TradeDocumentWindow::batch_repost() {
    if (trade_.batch_repost) repost_posted_documents(*this);
    after_lines_bound();
}

// --- Pull, links ---

void TradeDocumentWindow::pull_orders() {
    // The target tables and the calling window are put into the context before the list opens, so
    // that they are in place for whatever it runs.
    context_.pull_target_line_table = kind_.lines_table;
    context_.current_table_name = kind_.header_table;
    context_.caller_form = this;
    forms::show_pull_document_list(*this, std::string(trade_.pull_field));
    after_lines_bound();
}

void TradeDocumentWindow::show_link(kinds::TradeLink link) {
    if (link == kinds::TradeLink::PullOrders) {
        pull_orders();
        return;
    }
    // A link without a history ends here silently, as does a click while the lines are not open.
    auto which = history_of(link);
    if (!which || !Adodc1->is_open()) return;
    rules::LineHost* line = lines();
    if (!line || !line->has_current_line() || line->line_field_count() == 0) return;
    // Column 0 of the current line holds the goods code, and a null there leaves nothing to look
    // up.
    db::Value goods = line->line_value(0);
    if (goods.is_null()) return;
    std::optional<std::string> partner;
    // Only the partner history is narrowed to the header's partner. The cost and goods histories
    // pass an empty optional, which is different from a partner whose text is empty.
    if (link == kinds::TradeLink::PartnerHistory) {
        auto& header = Adodc2->recordset();
        int field = header.field_index(std::string(trade_.partner_column));
        if (!Adodc2->is_open() || header.eof() || field < 0) return;
        db::Value value = header.value(field);
        if (value.is_null()) return;
        partner = value.text();
    }
    show_trade_history(context_, *which, goods.text(), partner, this);
}

// The cost query is the same for each kind, while the goods and partner links open the history
// named by the facet, which may be none.
std::optional<TradeHistory> TradeDocumentWindow::history_of(kinds::TradeLink link) const {
    switch (link) {
    case kinds::TradeLink::CostQuery: return TradeHistory::Cost;
    case kinds::TradeLink::GoodsHistory: return trade_.goods_history;
    case kinds::TradeLink::PartnerHistory: return trade_.partner_history;
    default: return std::nullopt;
    }
}

// --- Print, settings, query, browse ---

void TradeDocumentWindow::print() {
    print_document(*this, std::string(trade_.signature));
}

void TradeDocumentWindow::open_settings() {
    open_document_settings(*this);
}

void TradeDocumentWindow::search_lines() {
    open_line_query(*this, catalog_, std::string(trade_.query_table));
}

void TradeDocumentWindow::browse_documents() {
    open_document_list(*this, catalog_);
}

// The factory holds the kind by reference, so the elements of document_kinds() must outlive the
// catalog's entries. No window is built here; that happens when the catalog runs the factory,
// which also opens the window without a document.
void register_trade_windows(session::WindowCatalog& catalog) {
    for (const kinds::DocumentKind& kind : kinds::document_kinds()) {
        if (!kind.trade) continue;
        catalog.add(
            kind.form,
            [&kind](session::WindowCatalog& c) {
                auto* window = new TradeDocumentWindow(c, kind);
                window->open_without_document();
                return window;
            },
            session::WindowKind::MaximizedChild);
    }
}

}  // namespace morvantis::documents
