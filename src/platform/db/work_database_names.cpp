#include "platform/db/work_database_names.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "common/text.h"

namespace morvantis::db {
namespace {

// The longest name the work databases get: within the valid names' limit.
constexpr std::size_t kLongest = 60;

std::string numbered_tail() {
    static std::atomic<int> counter{0};
    return std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

std::string work_name(std::string_view name, std::string_view kind) {
    const std::string tail = "_" + std::string(kind) + numbered_tail();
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

// Cuts `<kind><digits>_<digits>` off the end of `text`; false when it does
// not end so or nothing would be left before it.
bool cut_numbered(std::string_view& text, std::string_view kind) {
    return cut_digits(text) && cut_suffix(text, "_") && cut_digits(text) && cut_suffix(text, kind) && !text.empty();
}

// The account set's name cut to leave room for the archive's tail (a
// process id and a count), then "_archive_".
std::string archive_head(std::string_view account_database) {
    constexpr std::size_t kTail = 24;  // "_archive_" and two numbers
    return std::string(trim(account_database).substr(0, kLongest - kTail)) + "_archive_";
}

}  // namespace

std::string loading_database_name(std::string_view name) { return work_name(name, "rs"); }

std::string parked_database_name(std::string_view name) { return work_name(name, "old"); }

bool is_work_database_name(std::string_view name) {
    std::string_view loading = name;
    return cut_numbered(loading, "_rs") || cut_numbered(name, "_old");
}

std::string archive_database_name(std::string_view account_database) {
    return archive_head(account_database) + numbered_tail();
}

bool is_archive_database_name(std::string_view name, std::string_view account_database) {
    const std::string head = archive_head(account_database);
    if (name.size() <= head.size() || !iequals(name.substr(0, head.size()), head)) return false;
    std::string_view rest = name.substr(head.size() - 1);  // from the "_" before the numbers
    return cut_digits(rest) && cut_suffix(rest, "_") && cut_digits(rest) && rest == "_";
}

bool is_work_database_name_form(std::string_view name) {
    std::string_view archive = name;
    return is_work_database_name(name) || cut_numbered(archive, "_archive_");
}

}  // namespace morvantis::db
