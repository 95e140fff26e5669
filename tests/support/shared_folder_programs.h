#pragma once
// Two programs on one embedded data folder: this test process is program P,
// and each step of program Q runs in a process of its own (child_process.h),
// so that the embedded engine's file locks meet as they do between two
// programs on one machine.
//
// The steps every case goes through, with `second_use` standing for what P
// does with the account set beside its login's connection (a connection of
// its own, an operation that opens one, ...), and the rows R1, R2, R3 with
// the ids first, first + 1, first + 2: P commits R1; P runs
// `second_use`; Q opens and closes a connection; P commits R2; P opens a new
// connection; Q commits R3; P logs out. Then a fresh connection sees R1, R2
// and R3, and the engine's integrity check says "ok".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace morvantis::testing {

// The table the steps commit their rows to, made in the account set.
void make_shared_rows(db::Connection& connection);
// Commits the row `id` on its own.
void commit_shared_row(db::Connection& connection, std::int64_t id);
// The committed rows' ids, in order.
std::vector<std::int64_t> shared_rows(db::Connection& connection);
// What `pragma integrity_check` says ("ok" when the file is sound).
std::string integrity_of(db::Connection& connection);

// Q: a process of its own that opens a connection to `name` on the
// embedded folder `data_source`, reads, and closes it; true when it ended well.
bool other_program_opens_and_closes(const std::string& data_source, const std::string& name);
// Q: a process of its own that commits the row `id` and ends.
bool other_program_commits(const std::string& data_source, const std::string& name, std::int64_t id);

// The steps above: `login` is P's connection to `name` (logged out at the
// end), whose shared_rows table is made; `second_use` runs where P uses the
// set beside it. Reports each fault it finds as a test failure.
void expect_commits_of_both_programs_kept(const std::string& data_source, const std::string& name,
                                          std::unique_ptr<db::Connection> login, std::int64_t first,
                                          const std::function<void(db::Connection& login)>& second_use);

}  // namespace morvantis::testing
