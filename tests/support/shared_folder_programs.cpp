/*
 * Plays two programs that use the same database, with this process as one and short-lived child
 * processes as the other. The child routines are registered during static initialisation, so a
 * child started from the same program finds them by name before any test runs. Parent and child
 * share only text arguments and the child's end; the data itself passes through the database,
 * where the scenario reads it back.
 */
#include "support/shared_folder_programs.h"

#include <gtest/gtest.h>

#include "platform/db/server.h"
#include "support/child_process.h"

namespace morvantis::testing {
namespace {

// The name must equal the one passed to run_child_routine below. A missing argument makes at()
// throw, which the parent sees as exit code 1.
const ChildRoutineRegistration opens_and_closes("shared folder: open and close",
                                                [](const std::vector<std::string>& a) {
                                                    auto link = db::open_server(a.at(0))->connect(a.at(1));
                                                    shared_rows(*link);
                                                });

const ChildRoutineRegistration commits("shared folder: commit", [](const std::vector<std::string>& a) {
    auto link = db::open_server(a.at(0))->connect(a.at(1));
    commit_shared_row(*link, std::stoll(a.at(2)));
});

// All three are needed: exit_code keeps its default 0 when a signal ended the child.
bool ended_well(const ChildEnd& end) { return !end.timed_out && end.signal == 0 && end.exit_code == 0; }

}  // namespace

void make_shared_rows(db::Connection& connection) {
    connection.execute("create table shared_rows (id integer primary key, note text)");
}

// Runs as a statement of its own, so it commits at once only while the connection has no
// transaction open. An id used before breaks the primary key and throws.
void commit_shared_row(db::Connection& connection, std::int64_t id) {
    connection.execute("insert into shared_rows (id, note) values (?, ?)", {id, "row " + std::to_string(id)});
}

std::vector<std::int64_t> shared_rows(db::Connection& connection) {
    std::vector<std::int64_t> ids;
    for (const db::Row& row : connection.query("select id from shared_rows order by id").rows)
        ids.push_back(row.at(0).integer().value_or(-1));
    return ids;
}

// A sound file gives the single row "ok"; problems come as other rows, so the joined text then
// differs from "ok".
std::string integrity_of(db::Connection& connection) {
    std::string said;
    for (const db::Row& row : connection.query("pragma integrity_check").rows) said += row.at(0).text();
    return said;
}

bool other_program_opens_and_closes(const std::string& data_source, const std::string& name) {
    return ended_well(run_child_routine("shared folder: open and close", {data_source, name}));
}

bool other_program_commits(const std::string& data_source, const std::string& name, std::int64_t id) {
    return ended_well(run_child_routine("shared folder: commit", {data_source, name, std::to_string(id)}));
}

// Takes over `login` so that it can close it partway through. The checks are EXPECTs, so a failed
// one does not stop the later steps.
void expect_commits_of_both_programs_kept(const std::string& data_source, const std::string& name,
                                          std::unique_ptr<db::Connection> login, std::int64_t first,
                                          const std::function<void(db::Connection& login)>& second_use) {
    auto server = db::open_server(data_source);
    // The rows of these steps.
    auto rows = [&](db::Connection& connection) {
        std::vector<std::int64_t> ours;
        for (std::int64_t id : shared_rows(connection))
            if (id >= first && id < first + 3) ours.push_back(id);
        return ours;
    };
    commit_shared_row(*login, first);
    second_use(*login);
    EXPECT_TRUE(other_program_opens_and_closes(data_source, name));
    EXPECT_NO_THROW(commit_shared_row(*login, first + 1));
    // The new connection lives only inside this block and is closed before the other program
    // commits, while `login` stays open.
    try {
        auto next = server->connect(name);
        EXPECT_EQ(rows(*next), (std::vector<std::int64_t>{first, first + 1})) << "P's new connection";
    } catch (const std::exception& e) {
        ADD_FAILURE() << "P's new connection: " << e.what();
    }
    EXPECT_TRUE(other_program_commits(data_source, name, first + 2));
    // Closed here and not at the function's end, so that the fresh connection reads what is stored
    // after the login has gone.
    login.reset();

    try {
        auto fresh = server->connect(name);
        EXPECT_EQ(rows(*fresh), (std::vector<std::int64_t>{first, first + 1, first + 2}));
        EXPECT_EQ(integrity_of(*fresh), "ok");
    } catch (const std::exception& e) {
        ADD_FAILURE() << "a fresh connection: " << e.what();
    }
}

}  // namespace morvantis::testing
