/*
 * Draws document numbers from the counter rows in maxdh and sets those rows right after documents
 * are deleted. Both draws lock maxdh, raise the counter through next_serial and format the result;
 * they differ in how a number already in use is noticed: one queries and loops, the other leaves a
 * check with the connection. Rebuilding goes the opposite way, splitting stored numbers into day
 * and serial and writing back the largest serial per day. Tidying deletes first and rebuilds last,
 * since the rebuild reads the headers that remain.
 */
#include "forms/records/document_numbering.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "common/text.h"
#include "forms/records/document_lines.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "platform/db/connection.h"

namespace morvantis::forms {

// Serial 7 on 5 March 2024 gives 20240305007 and serial 1000 gives 202403051000: the width of 3 is
// a minimum, so larger serials are not cut.
std::string format_document_number(const CivilDate& day, std::int64_t serial) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(serial));
    return format_date_compact(day) + digits;
}

namespace {

constexpr const char* kCounterTable = "maxdh";

// The caller must hold the lock on maxdh: two clients that both found no row here would both
// return 1. The update raises and reads the counter in one statement, and a null xh counts as 0.
std::int64_t next_serial(db::Connection& connection, const std::string& day, const std::string& kind) {
    auto bumped = connection.query("update maxdh set xh = coalesce(xh, 0) + 1 where rq = ? and lb = ? returning xh",
                                   {day, kind});
    if (bumped.rows.empty()) {
        // Sent with what follows in the transaction.
        connection.defer_batch({{"insert into maxdh (rq, lb, xh) values (?, ?, 1)", {day, kind}}});
        return 1;
    }
    // Rows of one day and kind written twice by hand count as one counter:
    // the largest serial stands.
    std::int64_t serial = 0;
    for (auto& row : bumped.rows) serial = std::max(serial, row.at(0).integer().value_or(0));
    return serial;
}

bool number_in_use(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    return connection.scalar("select count(*) from " + connection.quote_identifier(kind.header_table) +
                                 " where dh = ?",
                             {number})
               .integer()
               .value_or(0) > 0;
}

// The day ("YYYY-MM-DD") and serial of a document number, when it is one.
struct NumberParts {
    std::string day;
    std::int64_t serial = 0;
};

// Undoes format_document_number: 20240305012 gives 2024-03-05 and 12. Nine to eighteen characters
// mean eight for the date and one to ten for the serial, which keeps std::stoll within range.
std::optional<NumberParts> split_number(const std::string& number) {
    std::string n = trim(number);
    if (n.size() < 9 || n.size() > 18) return std::nullopt;
    // Must precede the conversions, because std::stoi throws on text that starts with a letter and
    // stops silently at a later one.
    for (char c : n)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    int year = std::stoi(n.substr(0, 4)), month = std::stoi(n.substr(4, 2)), day = std::stoi(n.substr(6, 2));
    if (!is_valid_date(year, month, day)) return std::nullopt;
    return NumberParts{format_date({year, month, day}), std::stoll(n.substr(8))};
}

}  // namespace

std::string draw_number_checked_later(db::Connection& connection, const kinds::DocumentKind& kind,
                                      const CivilDate& day) {
    if (!connection.in_transaction()) throw db::DbError(db::DbError::Kind::Invalid, "单号需要在事务中取得");
    connection.lock_table_for_update(kCounterTable);
    const std::string number = format_document_number(day, next_serial(connection, format_date(day), kind.kind));
    // Yields 1 while the number is free and 0 when a header has it. There is no loop here, because
    // the answer comes only after this function has returned.
    connection.hold_check({"select case when exists (select 1 from " + connection.quote_identifier(kind.header_table) +
                               " where dh = ?) then 0 else 1 end",
                           {number}});
    return number;
}

std::string draw_document_number(db::Connection& connection, const kinds::DocumentKind& kind, const CivilDate& day) {
    db::Transaction transaction(connection);
    connection.lock_table_for_update(kCounterTable);
    const std::string day_text = format_date(day);
    std::string number;
    // With the counter at 4 and a header already holding serial 5, the first pass finds 005 taken
    // and the second returns 006. The counter moves on with each pass.
    do {
        number = format_document_number(day, next_serial(connection, day_text, kind.kind));
    } while (number_in_use(connection, kind, number));
    transaction.commit();
    return number;
}

void rebuild_document_counters(db::Connection& connection, const kinds::DocumentKind& kind) {
    db::Transaction transaction(connection);
    connection.lock_table_for_update(kCounterTable);
    // All rows of the kind go first, so a day without documents ends with no row and its next draw
    // starts at 1.
    connection.execute("delete from maxdh where lb = ?", {kind.kind});
    std::map<std::string, std::int64_t> last_serial;
    auto headers = connection.query("select dh from " + connection.quote_identifier(kind.header_table));
    for (auto& row : headers.rows) {
        auto parts = split_number(row.at(0).text());
        // A number that does not split, such as one with letters, is left out of the counters
        // without stopping the rebuild.
        if (!parts) continue;
        auto& serial = last_serial[parts->day];
        serial = std::max(serial, parts->serial);
    }
    for (auto& [day, serial] : last_serial)
        connection.execute("insert into maxdh (rq, lb, xh) values (?, ?, ?)", {day, kind.kind, serial});
    transaction.commit();
}

void tidy_documents(db::Connection& connection, const kinds::DocumentKind& kind) {
    const std::string lines = connection.quote_identifier(kind.lines_table);
    const std::string headers = connection.quote_identifier(kind.header_table);
    // A posted document keeps every line and its header: its stock and
    // ledger rows stand on them.
    const bool keeps_state = db::require_table_def(connection, kind.header_table).column("rzzt") != nullptr;
    const std::string posted = "trim(" + headers + ".rzzt) = ?";
    // The posted test brings one placeholder into each delete, so one list serves both; without a
    // rzzt column the test is dropped and the list is empty.
    const db::Params state = keeps_state ? db::Params{kinds::kPosted} : db::Params{};
    db::Transaction transaction(connection);
    const std::string blank = blank_line_condition(kind, kind.rules.blank_lines_on_tidy);
    if (!blank.empty())
        connection.execute("delete from " + lines + " where (" + blank + ")" +
                               (keeps_state ? " and not exists (select 1 from " + headers + " where " + headers +
                                                  ".dh = " + lines + ".dh and " + posted + ")"
                                            : std::string()),
                           state);
    // Runs after the line delete, which may just have emptied a document. Null rzzt needs its own
    // branch: comparing it gives null, and so does negating that, so such a header would never be
    // deleted.
    connection.execute("delete from " + headers + " where not exists (select 1 from " + lines + " where " + lines +
                           ".dh = " + headers + ".dh)" +
                           (keeps_state ? " and (" + headers + ".rzzt is null or not " + posted + ")" : std::string()),
                       state);
    rebuild_document_counters(connection, kind);
    transaction.commit();
}

}  // namespace morvantis::forms
