#pragma once
// The question both close windows put before a close that would take
// unfinished documents away (periodclose/unfinished_documents.h): each kind
// with its count and its first numbers, that afterwards they are only seen
// in 历史查询, and whether to go on; Yes/No, 否 the default (what Enter
// answers). Asked before any lock or transaction; the close itself refuses
// an unfinished document that was not in the question.
#include <optional>
#include <string>
#include <vector>

#include "periodclose/unfinished_documents.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::periodclose {

// How many numbers of each kind the question names.
inline constexpr std::size_t kUnfinishedNumbersShown = 5;

std::string unfinished_documents_question(const std::vector<UnfinishedDocuments>& unfinished);

// What the operator agreed to take away (empty when nothing is
// unfinished, nothing asked then); nullopt for 否.
std::optional<std::vector<UnfinishedDocuments>> agreed_unfinished_documents(db::Connection& account);

}  // namespace morvantis::periodclose
