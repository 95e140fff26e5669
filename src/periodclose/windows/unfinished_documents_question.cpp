/*
 * Turns a list of unfinished documents into one question and a yes/no answer. The agreeing
 * function reads the list from the account, has the text built from it line by line, and returns
 * that same list, so the caller can hand on exactly what was shown.
 */
#include "periodclose/windows/unfinished_documents_question.h"

#include "platform/ui/messages.h"

namespace morvantis::periodclose {

namespace {

std::string not_done(const UnfinishedDocuments& documents) {
    // The unclosed voucher is tested first and hides the other two flags.
    if (documents.voucher_not_closed) return "未结帐";
    if (documents.unposted && documents.without_voucher) return "未入帐或未产生凭证";
    return documents.unposted ? "未入帐" : "未产生凭证";
}

// "进仓单 6张未入帐：20240305001、…、20240305005等"; "付款单的记帐凭证 1张未结帐：F001"
std::string unfinished_line(const UnfinishedDocuments& documents) {
    std::string line = "  " + documents.name + (documents.voucher_not_closed ? "的记帐凭证 " : " ") +
                       std::to_string(documents.count()) + "张" + not_done(documents);
    std::string numbers;
    std::size_t shown = 0;
    for (const std::string& number : documents.numbers) {
        if (number.empty()) continue;
        // Checked before appending, so 等 appears only when a further non-blank number exists: five
        // numbers are listed plain, a sixth becomes 等.
        if (shown == kUnfinishedNumbersShown) {
            numbers += "等";
            break;
        }
        numbers += (shown++ ? "、" : "") + number;
    }
    return numbers.empty() ? line : line + "：" + numbers;
}

}  // namespace

std::string unfinished_documents_question(const std::vector<UnfinishedDocuments>& unfinished) {
    std::string text =
        "以下单据尚未完成，期末结转后将从当前数据中清除，只能在历史查询中查看（只读），不能再入帐或产生凭证：\n";
    bool vouchers = false;
    for (const UnfinishedDocuments& documents : unfinished) {
        text += unfinished_line(documents) + "\n";
        vouchers = vouchers || documents.voucher_not_closed;
    }
    if (vouchers)
        text += "未结帐的记帐凭证在结转后仍然保留，但须先审核、登帐并期末结帐，才能再产生该凭证。\n";
    return text + "请确认是否继续？";
}

std::optional<std::vector<UnfinishedDocuments>> agreed_unfinished_documents(db::Connection& account) {
    std::vector<UnfinishedDocuments> unfinished = unfinished_documents(account);
    // An empty list still counts as agreement; only nullopt stops the caller.
    if (unfinished.empty()) return unfinished;
    if (!ui::messages().ask_yes_no(unfinished_documents_question(unfinished), ui::kSoftwareTitle, ui::Icon::Question,
                                   ui::Answer::No))
        return std::nullopt;
    return unfinished;
}

}  // namespace morvantis::periodclose
