/*
 * Connects the shared document window to the trade code. The window calls the methods of
 * TradeFamily, and these read what differs between the kinds from TradeSteps and DocumentKind, so
 * one object without state of its own serves all windows of the family. Link clicks go through
 * show_trade_link, which either pulls orders or collects the goods and partner for a history list.
 * The two methods that return reads build statements without running them, for rows wanted ahead
 * of the line fill or the save.
 */
#include "documents/trade/windows/trade_family.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <optional>
#include <string>

#include "common/text.h"
#include "documents/windows/business_document_window.h"
#include "documents/windows/document_family.h"
#include "documents/windows/document_posting_actions.h"
#include "documents/windows/document_save_steps.h"
#include "documents/trade/sale_price.h"
#include "documents/trade/trade_save.h"
#include "documents/trade/windows/sale_line_fill.h"
#include "documents/trade/windows/trade_history.h"
#include "documents/trade/windows/trade_save_actions.h"
#include "forms/document_pull_actions.h"
#include "forms/goods_fill.h"
#include "forms/goods_picker_window.h"
#include "forms/refusal_at_field.h"
#include "kinds/document_kind.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/link_label.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_action.h"
#include "rules/rule_host.h"
#include "session/login_context.h"

namespace morvantis::documents {

namespace {

// The window must be of a trade kind: the pointer from trade_steps is dereferenced without a test.
const TradeSteps& trade_steps_of(const BusinessDocumentWindow& window) { return *trade_steps(window.document_kind()); }

// A left click on the thin line above the buttons starts the batch re-post.
class BatchRepostClick : public QObject {
public:
    // The window is the QObject parent, so it deletes the filter and the reference stays valid for
    // the filter's life.
    explicit BatchRepostClick(BusinessDocumentWindow& window) : QObject(&window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            ui::run_window_action([this] { batch_repost(window_); });
            // True ends the handling of the release here. Other events, such as a release of the
            // right button, take the normal path.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    BusinessDocumentWindow& window_;
};

// Cost means the same lookup for all kinds, while the goods and partner histories are the kind's
// own. An empty result means the link has no list to show, as for PullOrders.
std::optional<TradeHistory> history_of(const TradeSteps& steps, TradeLink link) {
    switch (link) {
    case TradeLink::CostQuery: return TradeHistory::Cost;
    case TradeLink::GoodsHistory: return steps.goods_history;
    case TradeLink::PartnerHistory: return steps.partner_history;
    default: return std::nullopt;
    }
}

class TradeFamily : public DocumentFamily {
public:
    void add_controls(BusinessDocumentWindow& window) const override {
        const TradeSteps& steps = trade_steps_of(window);
        // An empty caption means the kind lacks that link. The action is captured by value because
        // the click comes after this call has returned; the window is also the connection's
        // context object, so the connection ends with it.
        auto link = [&window](std::string_view caption, const char* name, TradeLink action) {
            if (caption.empty()) return;
            QLabel* label = window.add_link(QString::fromUtf8(caption.data(), static_cast<int>(caption.size())), name);
            QObject::connect(static_cast<ui::LinkLabel*>(label), &ui::LinkLabel::clicked, &window,
                             ui::window_action([&window, action] { show_trade_link(window, action); }));
        };
        // The first link's action varies by kind, so it comes from the steps; the other two are
        // fixed and only their captions vary.
        link(steps.label2, "Label2", steps.action2);
        link(steps.label3, "Label3", TradeLink::GoodsHistory);
        link(steps.label4, "Label4", TradeLink::PartnerHistory);
        if (steps.batch_repost) window.watch_button_line(new BatchRepostClick(window));
    }

    // True only when the line was filled and stored. A missing connection, line or goods query,
    // and a failed read, all give false.
    bool fill_line_from_code(BusinessDocumentWindow& window, const std::string& code,
                             forms::CodeEntry entry) const override {
        session::LoginContext& context = window.context();
        if (!context.account_connection) return false;
        const kinds::DocumentKind& kind = window.document_kind();
        rules::LineHost* line = window.lines();
        // The name of field 0 is read below, so a line without fields has to stop here.
        if (!line || line->line_field_count() == 0) return false;
        try {
            auto query = forms::goods_query(*context.account_connection, kind.line_procedure,
                                            trim(line->line_field_name(0)), {{"xh", forms::typed_code(code)}});
            if (!query) return false;
            // Sale lines also need the customer, the sale form and the warehouse, because the
            // default price depends on them. They are taken from the header at this moment, so a
            // later change there does not reprice the line.
            forms::FillOutcome outcome =
                trade_steps_of(window).sale_lines
                    ? fill_stockout_line_from_goods(context, *line, kind.settings_name, window.text_of_column("khbm"),
                                                    window.text_of_column(kTradeSaleFormColumn),
                                                    window.text_of_column(kTradeWarehouseColumn), *query, entry)
                    : forms::fill_line_from_goods(context, *line, *query, {}, entry);
            return outcome == forms::FillOutcome::Filled;
        } catch (const std::exception& e) {
            ui::messages().info("读取商品资料失败:\n" + std::string(e.what()));
        }
        return false;
    }

    // Builds its goods query from the same procedure, field name and typed code as
    // fill_line_from_code. Change the two together, or the rows read ahead will not be the ones
    // the fill asks for.
    std::vector<db::Connection::BatchStatement> code_reads(BusinessDocumentWindow& window,
                                                           const std::string& code) const override {
        std::vector<db::Connection::BatchStatement> reads;
        session::LoginContext& context = window.context();
        rules::LineHost* line = window.lines();
        // An empty list means there is nothing to read ahead; no message is shown, as the fill
        // does its own checks.
        if (!context.account_connection || !line || line->line_field_count() == 0) return reads;
        db::Connection& connection = *context.account_connection;
        const kinds::DocumentKind& kind = window.document_kind();
        const std::string model = forms::typed_code(code);
        auto query = forms::goods_query(connection, kind.line_procedure, trim(line->line_field_name(0)), {{"xh", model}});
        if (!query) return reads;
        // The goods select goes first and the price select second, in the order the fill needs
        // them.
        auto [sql, params] = forms::goods_record_select(connection, *query);
        reads.push_back({std::move(sql), std::move(params)});
        // The price of the goods as the record will name them (their code as typed).
        if (trade_steps_of(window).sale_lines)
            if (auto price = stockout_price_select(connection, kind.settings_name, window.text_of_column("khbm"),
                                                   window.text_of_column(kTradeSaleFormColumn),
                                                   window.text_of_column(kTradeWarehouseColumn), model))
                reads.push_back(std::move(*price));
        return reads;
    }

    void open_goods_picker(BusinessDocumentWindow& window) const override {
        if (trade_steps_of(window).sale_lines) {
            // A normal sale picks from all goods; another issue needs its warehouse first.
            int issue = window.slot_of_column(kTradeSaleFormColumn);
            // Without a sale form column the kind of issue cannot be told, so no picker opens.
            if (issue < 0) return;
            // The warehouse is looked at only when the sale form is not the normal sale. The
            // refusal is placed at the warehouse field, where the user has to act.
            if (trim(window.field_text(issue)) != kNormalSale && header_text(window, kTradeWarehouseColumn).empty()) {
                forms::tell_refusal_at_field(window, "请先选择仓库名称", kTradeWarehouseColumn);
                return;
            }
        }
        const kinds::DocumentKind& kind = window.document_kind();
        forms::open_goods_picker(window, ascii_upper(kind.line_procedure));
    }

    void before_new_command(BusinessDocumentWindow& window) const override {
        // Only the sale lines are bound again before a new document; the other kinds keep theirs
        // as they are.
        if (trade_steps_of(window).sale_lines) window.rebind_lines();
    }

    SaveOutcome save(BusinessDocumentWindow& window) const override { return save_trade_document(window); }
    std::vector<db::Connection::BatchStatement> save_reads(BusinessDocumentWindow& window) const override {
        if (!window.context().account_connection) return {};
        // Uses the same header values function as the save, so both describe the same checks as
        // long as the header is not edited in between.
        return sale_check_reads(*window.context().account_connection, window.document_kind(),
                                trade_header_values(window));
    }

    bool saves_after_empty_delete(const kinds::DocumentKind& kind) const override {
        // Asked by kind, without a window. The kind must have trade steps, as the pointer is not
        // tested.
        return trade_steps(kind)->saves_after_empty_delete;
    }

    bool unpost_asks_access_code(const kinds::DocumentKind& kind) const override {
        return trade_steps(kind)->unpost_asks_access_code;
    }
};

}  // namespace

const DocumentFamily& trade_family() {
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const TradeFamily family;
    return family;
}

void pull_orders(BusinessDocumentWindow& window) {
    forms::show_pull_document_list(window, std::string(trade_steps_of(window).pull_field));
    // Runs whether or not the list led to a pull, since its result is not looked at here.
    window.after_lines_bound();
}

void show_trade_link(BusinessDocumentWindow& window, TradeLink link) {
    // Handled before the line checks, because pulling orders must also work on a document that has
    // no current line.
    if (link == TradeLink::PullOrders) {
        pull_orders(window);
        return;
    }
    const TradeSteps& steps = trade_steps_of(window);
    auto which = history_of(steps, link);
    // A kind without this history, or lines that are not open, make the click do nothing, without
    // a message.
    if (!which || !window.lines_control().is_open()) return;
    rules::LineHost* line = window.lines();
    if (!line || !line->has_current_line() || line->line_field_count() == 0) return;
    // Field 0 of the line holds the goods model. A null one ends the click, since there is nothing
    // to search for.
    db::Value goods = line->line_value(0);
    if (goods.is_null()) return;
    std::optional<std::string> partner;
    // The partner comes from the header's record, not from the text in the field. A missing
    // record, column or value ends the click, so a partner list is never shown unfiltered.
    if (link == TradeLink::PartnerHistory) {
        auto& header = window.header_control().recordset();
        int field = header.field_index(std::string(steps.partner_column));
        if (!window.header_control().is_open() || header.eof() || field < 0) return;
        db::Value value = header.value(field);
        if (value.is_null()) return;
        partner = value.text();
    }
    // For the cost and goods lookups the partner is still empty here, and the query does without
    // it.
    show_trade_history(window.context(), *which, goods.text(), partner, &window);
}

void batch_repost(BusinessDocumentWindow& window) {
    // The kind's flag is tested here too, so a call that does not come from the thin line cannot
    // re-post another kind. The lines' follow-up runs either way.
    if (trade_steps_of(window).batch_repost) repost_posted_documents(window);
    window.after_lines_bound();
}

void register_trade_windows(session::WindowCatalog& catalog) {
    register_document_windows(catalog, kinds::WindowFamily::Trade, trade_family());
}

}  // namespace morvantis::documents
