#pragma once
// The round trips of a server session (PgConnection), in libpq's pipeline
// mode.
//
// What needs no answer of its own is held: a transaction's begin (for
// begin(tables) with the gate of the writers' share and the guard of the
// kept definitions handed out since, postgresql_kept_definitions.h), table
// and named sections' locks and deferred writes. run() sends what is held
// and then its own statements together, and reads every result back: one
// round trip. A statement sent prepared that the session has not prepared
// yet is prepared in the same round trip, just ahead of its first use.
//
// A failure maps so: a gate refused sends the whole again until the
// writers' wait is over; a guard that failed forgets the definitions it
// checked and throws DefinitionsChanged; a plan the server found stale is
// sent again, whole and prepared anew, where nothing of its transaction had
// run before, else DefinitionsChanged; a lost or unreadable session is
// given up (DbError(Connection)); any other failure is the first statement's
// that failed, thrown after every result was read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/postgresql/postgresql_connection.h"
#include "platform/db/postgresql/postgresql_kept_definitions.h"

namespace morvantis::db::pg {

class Pipeline {
public:
    // One statement of a round trip.
    struct Item {
        std::string_view sql;  // in the common dialect
        const Params* params;
        bool prepared;  // false: sent as it is (a begin, a lock, a statement not run before)
        bool wanted;    // its result is handed back
    };

    explicit Pipeline(PgConnection& session) : session_(session) {}

    // Holds a transaction's begin in place of whatever was held.
    void hold_begin(std::string begin);
    // Holds begin(tables)'s begin with `gate`, its share of the writers'
    // lock, which fails when the share is not free.
    void hold_gated_begin(std::string begin, std::string gate);
    // Holds a statement that needs no answer.
    void hold(std::string sql, Params params, bool prepared);
    // While a gated begin is held: the guard checks `table`'s kept
    // `signature` too (once); false, doing nothing, otherwise.
    bool guard(const std::string& table, const std::string& signature);
    // The held begin's text, when one is held, becomes `begin`.
    void renew_begin(std::string begin);
    // Forgets what is held (the transaction ends without it).
    void drop_held() { held_ = {}; }

    bool holds_anything() const { return held_.begin || !held_.statements.empty(); }
    bool holds_begin() const { return held_.begin.has_value(); }
    // A begin and nothing after it: nothing to send.
    bool holds_begin_alone() const { return held_.begin && held_.statements.empty(); }

    // What is held, then `items`, in one round trip. Returns the result of
    // each wanted item (null for the others) and, in `changed` when given,
    // each item's rows changed. Throws the first failure (above), after
    // reading every result.
    std::vector<ResultPtr> run(const std::vector<Item>& items, std::vector<std::int64_t>* changed);
    // What is held, now, in a round trip of its own.
    void send_held();

private:
    struct HeldStatement {
        std::string sql;
        Params params;
        bool prepared;
    };
    struct HeldBegin {
        std::string sql;
        std::string gate;  // empty: a plain begin
        DefinitionsGuard guard;
    };
    // What is held: a begin, if any, is sent ahead of the statements held.
    struct Held {
        std::optional<HeldBegin> begin;
        std::vector<HeldStatement> statements;
    };
    struct Preparation;
    struct Step;
    struct Round;

    // Keeps the statements the server holds for the session few.
    void keep_prepared_few();
    // The items, then what is held (taken), as steps in the order sent.
    void plan(Round& round);
    Step resolve(Round& round, std::string_view sql, const Params* params, bool prepared, std::size_t item);
    // One try: sent, read back, and the pipeline left. False when the gate
    // refused the share (and nothing after it ran).
    bool attempt(Round& round);
    // Sends every step and the sync; gives the session up when it cannot.
    void send(Round& round);
    // Sends the steps, each new statement prepared just ahead of it; false
    // when the client library could not send one.
    bool send_steps(Round& round);
    void read_back(Round& round);
    // The result of one prepare or statement, with its closing null; the
    // first failure is kept in `round` instead.
    ResultPtr take_result(Round& round, std::string_view sql);
    // Reads what is left up to the sync and leaves pipeline mode; keeps the
    // statements prepared when the session is still sound.
    void leave(Round& round);
    // Reads what is left of the pipeline up to its sync; false when the
    // connection was lost or the sync never came.
    bool drain();
    // After a failed statement: throws, or sends the round again.
    std::vector<ResultPtr> after_failure(Round& round, bool nothing_ran);
    // Ends the session's transaction, failed or refused.
    void roll_back();

    PgConnection& session_;
    Held held_;
};

}  // namespace morvantis::db::pg
