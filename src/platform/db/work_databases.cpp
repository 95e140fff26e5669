#include "platform/db/work_databases.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "platform/db/errors.h"

namespace morvantis::db {
namespace {

// The longest name the work databases get: within the valid names' limit.
constexpr std::size_t kLongest = 60;

std::string work_name(std::string_view name, std::string_view kind) {
    static std::atomic<int> counter{0};
    const std::string tail = "_" + std::string(kind) + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    return std::string(name.substr(0, kLongest - std::min(kLongest, tail.size()))) + tail;
}

// Cuts the digits off the end of `text`; false when there are none.
bool cut_digits(std::string_view& text) {
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[text.size() - 1 - digits]))) ++digits;
    if (digits == 0) return false;
    text.remove_suffix(digits);
    return true;
}

bool cut_suffix(std::string_view& text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    std::string_view end = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(end[i])) != suffix[i]) return false;
    text.remove_suffix(suffix.size());
    return true;
}

}  // namespace

std::string loading_database_name(std::string_view name) { return work_name(name, "rs"); }

std::string parked_database_name(std::string_view name) { return work_name(name, "old"); }

bool is_work_database_name(std::string_view name) {
    // <head>_rs<digits>_<digits> or <head>_old<digits>_<digits>
    if (!cut_digits(name) || !cut_suffix(name, "_") || !cut_digits(name)) return false;
    return (cut_suffix(name, "_rs") || cut_suffix(name, "_old")) && !name.empty();
}

HeldName hold_unused_database_name(Server& server, const std::function<std::string()>& next) {
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        HeldName held{next(), nullptr};
        held.hold = server.try_hold(held.name);
        // A database of the name that nobody holds is another client's
        // (or left behind): either way not this one's to take.
        if (held.hold && !server.exists(held.name)) return held;
    }
    throw DbError(DbError::Kind::InUse, "无法为数据库取得一个未被使用的名称");
}

std::vector<std::string> drop_abandoned_databases(Server& server,
                                                  const std::function<bool(std::string_view)>& matches) {
    std::vector<std::string> dropped;
    try {
        for (const DatabaseInfo& database : server.databases()) {
            if (!matches(database.name)) continue;
            try {
                auto hold = server.try_hold(database.name);
                if (hold && server.drop_if_unused(database.name)) dropped.push_back(database.name);
            } catch (const std::exception&) {
                // Not this time (another client drops it, or the server
                // refuses): it stays for the next.
            }
        }
    } catch (const std::exception&) {
        // Without the list nothing is dropped; the caller's own work says
        // whether the server answers.
    }
    return dropped;
}

std::vector<std::string> drop_abandoned_work_databases(Server& server) {
    return drop_abandoned_databases(server, is_work_database_name);
}

}  // namespace morvantis::db
