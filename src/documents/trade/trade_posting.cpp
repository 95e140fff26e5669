#include "documents/trade/trade_posting.h"

#include <QLabel>

#include "common/text.h"
#include "documents/trade/trade_kinds.h"
#include "forms/document_busy.h"
#include "forms/document_form.h"
#include "forms/document_kinds.h"
#include "forms/document_window.h"
#include "ledger/close/document_voucher.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "posting/stock_check.h"
#include "shell/access_code.h"
#include "shell/login_context.h"

namespace morvantis::documents {

namespace {

// The names of a kind's two vouchers: the goods voucher of the document
// kind and its receipt or sale form, the money voucher of the payment or
// receipt and its settlement method.
struct VoucherNames {
    const char* goods_kind;
    const char* goods_prefix;
    const char* goods_summary;
    const char* money_kind;
    const char* money_prefix;
    const char* money_summary;
};

VoucherNames voucher_names(const TradeKind& trade) {
    if (trade.stock_out) return {"出仓单", "C", "出仓单", "收款单", "S", "出仓单收款"};
    return {"进仓单", "J", "进仓单", "付款单", "F", "进仓单付款"};
}

const posting::StockDocumentKind& stock_kind(const TradeKind& trade) {
    return trade.stock_out ? posting::kStockOut : posting::kStockIn;
}

// The stored header values the vouchers depend on.
struct VoucherHeader {
    std::optional<Decimal> total;    // zje
    std::optional<Decimal> payment;  // fkje
    std::string account;             // ccode
    std::string goods_case;          // jhxs
    std::string money_case;          // jsfs
};

VoucherHeader read_voucher_header(db::Connection& connection, const TradeKind& trade, const std::string& number) {
    auto result = connection.query("select zje, fkje, ccode, jhxs, jsfs from " +
                                       connection.quote_identifier(trade.kind->header_table) + " where dh = ?",
                                   {number});
    if (result.rows.empty()) throw TradePostingRefused("单据不存在: " + number);
    auto& row = result.rows.front();
    VoucherHeader header;
    if (!row[0].is_null()) header.total = row[0].decimal();
    if (!row[1].is_null()) header.payment = row[1].decimal();
    header.account = trim(row[2].text());
    header.goods_case = row[3].text();
    header.money_case = row[4].text();
    return header;
}

void delete_unbooked_voucher(db::Connection& connection, const std::string& voucher) {
    if (auto booked = ledger::voucher_booked_state(connection, voucher))
        throw TradePostingRefused("记帐凭证" + voucher + "已" + (*booked == "已结转" ? std::string("结转") : "登帐") +
                                  ",不能删除！");
    ledger::delete_voucher(connection, voucher);
}

std::string make_one(db::Connection& connection, const TradeKind& trade, const std::string& number,
                     const char* kind, const std::string& category, const std::string& summary, const char* prefix,
                     const std::string& user, const ledger::ReplaceQuestion& ask_replace) {
    ledger::DocumentVoucherRequest request{trade.kind->header_table, number, kind, category, summary, prefix, user};
    ledger::MakeResult result = ledger::make_voucher_from_document(connection, request, ask_replace);
    if (result.outcome == ledger::MakeResult::Outcome::Refused) throw TradePostingRefused(result.message);
    return result.message;
}

posting::IssueCostPrompt ask_cost_in_input_box() {
    return [](const std::string& model) {
        return ui::messages().input(posting::kIssueCostTitle, posting::issue_cost_prompt(model), "");
    };
}

ledger::ReplaceQuestion ask_replace_in_question_box() {
    return [] { return ui::messages().ask_yes_no(ledger::kReplaceVoucherQuestion); };
}

void show_all(const std::vector<std::string>& messages) {
    for (auto& message : messages)
        if (!message.empty()) ui::messages().info(message);
}

}  // namespace

std::string goods_voucher_number(const TradeKind& trade, const std::string& number) {
    return voucher_names(trade).goods_prefix + trim(number);
}

std::string money_voucher_number(const TradeKind& trade, const std::string& number) {
    return voucher_names(trade).money_prefix + trim(number);
}

std::optional<std::string> voucher_problem(db::Connection& connection, const TradeKind& trade,
                                           const std::string& number) {
    VoucherHeader header = read_voucher_header(connection, trade, number);
    if (!header.total || header.total->is_zero()) return std::nullopt;
    if (header.payment && !header.payment->is_zero() && header.account.empty()) return std::string(kChooseAccountMessage);
    return std::nullopt;
}

std::vector<std::string> make_document_vouchers(db::Connection& connection, const TradeKind& trade,
                                                const std::string& number, const std::string& user,
                                                const ledger::ReplaceQuestion& ask_replace) {
    const VoucherNames names = voucher_names(trade);
    const std::string dh = trim(number);
    VoucherHeader header = read_voucher_header(connection, trade, dh);
    if (!header.total || header.total->is_zero()) return {kNoVoucherDataMessage};
    if (header.payment && !header.payment->is_zero() && header.account.empty())
        throw TradePostingRefused(kChooseAccountMessage);

    db::Transaction transaction(connection);
    std::vector<std::string> messages;
    messages.push_back(make_one(connection, trade, dh, names.goods_kind, header.goods_case,
                                "转" + dh + names.goods_summary, names.goods_prefix, user, ask_replace));
    if (header.payment && !header.payment->is_zero()) {
        messages.push_back(make_one(connection, trade, dh, names.money_kind, header.money_case,
                                    "转" + dh + names.money_summary, names.money_prefix, user, ask_replace));
    } else {
        delete_unbooked_voucher(connection, money_voucher_number(trade, dh));
    }
    transaction.commit();
    return messages;
}

std::vector<std::string> post_with_vouchers(db::Connection& connection, const TradeKind& trade,
                                            const std::string& number, const std::string& user,
                                            const posting::IssueCostPrompt& ask_cost,
                                            const ledger::ReplaceQuestion& ask_replace) {
    db::Transaction transaction(connection);
    posting::post_stock_document(connection, stock_kind(trade), trim(number), ask_cost);
    auto messages = make_document_vouchers(connection, trade, number, user, ask_replace);
    transaction.commit();
    return messages;
}

void unpost_with_vouchers(db::Connection& connection, const TradeKind& trade, const std::string& number) {
    const std::string dh = trim(number);
    db::Transaction transaction(connection);
    for (const std::string& voucher : {money_voucher_number(trade, dh), goods_voucher_number(trade, dh)})
        if (ledger::voucher_is_booked(connection, voucher)) throw TradePostingRefused(kBookedVoucherMessage);
    posting::unpost_stock_document(connection, stock_kind(trade), dh);
    ledger::delete_voucher(connection, money_voucher_number(trade, dh));
    ledger::delete_voucher(connection, goods_voucher_number(trade, dh));
    transaction.commit();
}

std::vector<std::string> repost_with_vouchers(db::Connection& connection, const TradeKind& trade,
                                              const std::string& number, const std::string& user,
                                              const posting::IssueCostPrompt& ask_cost,
                                              const ledger::ReplaceQuestion& ask_replace) {
    db::Transaction transaction(connection);
    posting::repost_stock_out_document_quietly(connection, trim(number), ask_cost);
    auto messages = make_document_vouchers(connection, trade, number, user, ask_replace);
    transaction.commit();
    return messages;
}

// --- The windows' operations ---

void post_trade_document(const TradeKind& trade, forms::DocumentForm& form) {
    shell::LoginContext& context = form.context();
    auto number = form.document_number();
    if (!number || !context.account_connection) return;
    db::Connection& connection = *context.account_connection;
    const std::string dh = trim(*number);
    try {
        if (posting::stored_posting_state(connection, stock_kind(trade), dh) == posting::kPosted) {
            ui::messages().info(posting::kAlreadyPostedMessage);
            return;
        }
        if (!ui::messages().ask_yes_no(posting::kPostQuestion, ui::kSoftwareTitle, ui::Icon::Information)) return;
        if (auto problem = voucher_problem(connection, trade, dh)) {
            ui::messages().info(*problem);
            return;
        }
        std::vector<std::string> messages;
        {
            forms::DocumentBusy busy(context);
            messages = post_with_vouchers(connection, trade, dh, context.current_user, ask_cost_in_input_box(),
                                          ask_replace_in_question_box());
        }
        context.save_succeeded = true;
        form.load_document(dh);
        ui::messages().info("保存成功!");
        show_all(messages);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("入帐失败,单据没有入帐:\n") + e.what());
    }
}

void unpost_trade_document(const TradeKind& trade, forms::DocumentForm& form) {
    shell::LoginContext& context = form.context();
    if (trade.stock_in && !shell::ask_access_code(context)) return;
    auto number = form.document_number();
    if (!number || !context.account_connection) return;
    db::Connection& connection = *context.account_connection;
    const std::string dh = trim(*number);
    try {
        if (posting::stored_posting_state(connection, stock_kind(trade), dh) != posting::kPosted) {
            ui::messages().info(posting::kNotPostedMessage);
            return;
        }
        if (!ui::messages().ask_yes_no(posting::kUnpostQuestion, ui::kSoftwareTitle, ui::Icon::Information)) return;
        {
            forms::DocumentBusy busy(context);
            unpost_with_vouchers(connection, trade, dh);
        }
        context.save_succeeded = true;
        form.load_document(dh);
        ui::messages().info("保存成功!");
    } catch (const std::exception& e) {
        ui::messages().info(std::string("反入帐失败,单据没有改动:\n") + e.what());
    }
}

void repost_stock_out_documents(forms::DocumentWindow& window) {
    shell::LoginContext& context = window.context();
    if (!context.account_connection) return;
    db::Connection& connection = *context.account_connection;
    auto answer = ui::messages().input(ui::kSoftwareTitle, posting::kBatchRepostAccessPrompt, "");
    if (!posting::batch_repost_access_granted(answer)) return;
    if (!ui::messages().ask_yes_no(posting::kBatchRepostQuestion, ui::kSoftwareTitle, ui::Icon::Information)) {
        context.document_busy = false;
        return;
    }
    const TradeKind& trade = *find_trade_kind("出仓单");
    std::string last_posted;
    {
        forms::DocumentBusy busy(context);
        std::vector<std::string> documents;
        try {
            documents = posting::posted_stock_out_documents(connection);
        } catch (const std::exception& e) {
            ui::messages().info(std::string("读取出仓单失败:\n") + e.what());
            return;
        }
        for (const std::string& dh : documents) {
            window.lcaption->setText(QString::fromStdString(dh));
            window.lcaption->show();
            window.lcaption->repaint();
            context.current_document_number = dh;
            try {
                window.bind_document_recordsets(dh);
                // The stock the posting issues from: the header's warehouse.
                std::string warehouse = trim(
                    connection.scalar("select ck from " + connection.quote_identifier(trade.kind->header_table) +
                                          " where dh = ?",
                                      {dh})
                        .text());
                auto shortages =
                    posting::check_stock(connection, posting::stock_out_line_needs(connection, dh, warehouse));
                show_all(shortages);
                if (!shortages.empty()) continue;
                context.save_succeeded = false;
                auto messages = repost_with_vouchers(connection, trade, dh, context.current_user,
                                                     ask_cost_in_input_box(), ask_replace_in_question_box());
                context.save_succeeded = true;
                last_posted = dh;
                show_all(messages);
            } catch (const std::exception& e) {
                // One document's failure leaves it as it was; the run goes on.
                ui::messages().info("出仓单" + dh + "批量入帐失败,该单据没有改动:\n" + e.what());
            }
        }
    }
    // The window ends on the last document the run posted.
    window.lcaption->setText(QString::fromStdString(last_posted));
    if (!last_posted.empty()) window.load_document(last_posted);
}

}  // namespace morvantis::documents
