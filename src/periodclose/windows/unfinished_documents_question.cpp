#include "periodclose/windows/unfinished_documents_question.h"

#include "platform/ui/messages.h"

namespace morvantis::periodclose {

namespace {

std::string not_done(const UnfinishedDocuments& documents) {
    if (documents.unposted && documents.without_voucher) return "未入帐或未产生凭证";
    return documents.unposted ? "未入帐" : "未产生凭证";
}

// "进仓单 6张未入帐：20240305001、…、20240305005等"
std::string unfinished_line(const UnfinishedDocuments& documents) {
    std::string line = "  " + documents.name + " " + std::to_string(documents.count()) + "张" + not_done(documents);
    std::string numbers;
    std::size_t shown = 0;
    for (const std::string& number : documents.numbers) {
        if (number.empty()) continue;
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
    for (const UnfinishedDocuments& documents : unfinished) text += unfinished_line(documents) + "\n";
    return text + "请确认是否继续？";
}

std::optional<std::vector<UnfinishedDocuments>> agreed_unfinished_documents(db::Connection& account) {
    std::vector<UnfinishedDocuments> unfinished = unfinished_documents(account);
    if (unfinished.empty()) return unfinished;
    if (!ui::messages().ask_yes_no(unfinished_documents_question(unfinished), ui::kSoftwareTitle, ui::Icon::Question,
                                   ui::Answer::No))
        return std::nullopt;
    return unfinished;
}

}  // namespace morvantis::periodclose
