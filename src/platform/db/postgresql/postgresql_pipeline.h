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
    // Holds a statement that needs no answer; a `check` (hold_check) fails
    // the round trip with CheckRefused when it fails.
    void hold(std::string sql, Params params, bool prepared, bool check = false);
    // Where a held read goes in its round trip: a check of what the
    // session keeps, ahead of the round trip's own statements, kept for the
    // next round trip while none has answered it, whatever ends the
    // transaction (read_with_next); or a read asked for ahead, after them
    // (prefetch), dropped when its round trip does not answer it; or the
    // same after the commit of the transaction, and dropped with the
    // transaction otherwise.
    enum class Place { Ahead, After, AfterCommit };
    // Holds a read whose rows go to `answer` when its round trip comes back.
    void hold_read(std::string sql, Params params, Connection::ReadAnswer answer, Place place = Place::Ahead);
    // A commit is sent: the reads waiting for it go after it.
    void commit_comes();
    // The transaction ends without a commit: the reads waiting for it go.
    void drop_after_commit() { after_commit_.clear(); }
    bool waits_for_commit() const { return !after_commit_.empty(); }
    // While a gated begin is held: the guard checks `table`'s kept
    // `signature` too (once); false, doing nothing, otherwise.
    bool guard(const std::string& table, const std::string& signature);
    // The held begin's text, when one is held, becomes `begin`.
    void renew_begin(std::string begin);
    // Forgets what is held (the transaction ends without it), but for the
    // reads, which wait for the next round trip.
    void drop_held() {
        held_.begin.reset();
        held_.statements.clear();
    }

    bool holds_anything() const { return held_.begin || !held_.statements.empty() || !held_.reads.empty(); }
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
        bool check = false;
    };
    struct HeldRead {
        std::string sql;
        Params params;
        Connection::ReadAnswer answer;
        Place place = Place::Ahead;
    };
    struct HeldBegin {
        std::string sql;
        std::string gate;  // empty: a plain begin
        DefinitionsGuard guard;
    };
    // What is held: a begin, if any, is sent ahead of the reads and the
    // statements held.
    struct Held {
        std::optional<HeldBegin> begin;
        std::vector<HeldStatement> statements;
        std::vector<HeldRead> reads;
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
    // Hands each held read its rows; those the round did not answer are
    // held again.
    void answer_reads(Round& round);
    // Ends the session's transaction, failed or refused.
    void roll_back();

    PgConnection& session_;
    Held held_;
    std::vector<HeldRead> after_commit_;
};

}  // namespace morvantis::db::pg
