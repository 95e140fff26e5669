#include "platform/db/postgresql/postgresql_pipeline.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <utility>

#include "platform/db/postgresql/postgresql_sql.h"

namespace morvantis::db::pg {
namespace {
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}  // namespace

// A statement not prepared before, prepared in the round trip just ahead of
// its first use.
struct Pipeline::Preparation {
    std::string sql;  // in the common dialect
    std::string name;
    int parameters;
    std::string text;  // translated
};

// One statement as it is sent.
struct Pipeline::Step {
    std::string_view sql;
    const Params* params;
    bool prepared;
    std::size_t item;  // in the items, kNone for a held one
    std::string text;  // translated, for one sent as it is
    std::string name;  // of the prepared statement
    std::size_t preparation = kNone;  // in the round's, when prepared in it
    std::size_t read = kNone;  // in the held reads, for one
    bool check = false;        // a held check (hold_check)
};

// One round trip: what was held and the items, the steps sent in order, and
// what came back of the last try.
struct Pipeline::Round {
    Round(const std::vector<Item>& items, std::vector<std::int64_t>* changed) : items(items), changed(changed) {}

    const std::vector<Item>& items;
    std::vector<std::int64_t>* changed;
    // Taken from the pipeline; given back to send the whole again.
    Held held;
    std::string guard_sql;
    std::vector<Preparation> preparations;
    std::vector<Step> steps;
    // Each preparation's confirmed by an earlier try: a statement prepared
    // before the gate failed stays prepared, as the session does.
    std::vector<bool> prepared_ok;
    struct Sent {
        bool prepare;
        std::size_t index;  // in `preparations` or in `steps`
    };
    std::vector<Sent> sent;
    std::vector<ResultPtr> results;
    std::vector<ResultPtr> read_results;
    ResultPtr first_error{nullptr, clear_result};
    std::string error_sql;
    std::size_t error_step = kNone;  // in `steps`; kNone for a prepare
    bool lost = false;

    bool gated() const { return held.begin && !held.begin->gate.empty(); }
    // The gate failed: the share of the writers' lock was not free.
    bool gate_refused() const { return gated() && first_error && error_sql == held.begin->gate; }
};

void Pipeline::hold_begin(std::string begin) {
    drop_held();
    held_.begin = HeldBegin{std::move(begin), {}, {}};
}

void Pipeline::hold_gated_begin(std::string begin, std::string gate) {
    drop_held();
    held_.begin = HeldBegin{std::move(begin), std::move(gate), {}};
}

void Pipeline::hold(std::string sql, Params params, bool prepared, bool check) {
    // What was asked for ahead was read before this: out of date.
    session_.prefetched_.clear();
    held_.statements.push_back({std::move(sql), std::move(params), prepared, check});
}

void Pipeline::hold_read(std::string sql, Params params, Connection::ReadAnswer answer, Place place) {
    HeldRead read{std::move(sql), std::move(params), std::move(answer), place};
    if (place == Place::AfterCommit) after_commit_.push_back(std::move(read));
    else held_.reads.push_back(std::move(read));
}

void Pipeline::commit_comes() {
    for (HeldRead& read : after_commit_) {
        read.place = Place::After;
        held_.reads.push_back(std::move(read));
    }
    after_commit_.clear();
}

bool Pipeline::guard(const std::string& table, const std::string& signature) {
    if (!held_.begin || held_.begin->gate.empty()) return false;
    // One guard, sent right after the gate, so ahead of every statement
    // built on a definition it covers.
    if (!held_.begin->guard.covers(table)) held_.begin->guard.add(table, signature);
    return true;
}

void Pipeline::renew_begin(std::string begin) {
    if (held_.begin) held_.begin->sql = std::move(begin);
}

void Pipeline::send_held() {
    if (holds_anything()) run({}, nullptr);
}

std::vector<ResultPtr> Pipeline::run(const std::vector<Item>& items, std::vector<std::int64_t>* changed) {
    // Nothing of a transaction whose begin is held reached the server: its
    // session may be connected again. Otherwise, in a transaction, a lost
    // connection is final.
    const bool nothing_ran = !session_.in_transaction() || holds_begin();
    session_.check_open(nothing_ran);
    keep_prepared_few();
    Round round(items, changed);
    plan(round);
    // A held begin whose share was refused (nothing after the gate ran) is
    // sent again, whole, until writers_wait() has gone by: the transaction
    // the gate failed in ends before the next try; after the last it stays
    // open, failed, for the caller's rollback, so that nothing of it can be
    // committed.
    try {
        if (round.gated())
            PgConnection::await_writers_share([&] { return attempt(round); }, [&] { roll_back(); });
        else
            attempt(round);
    } catch (...) {
        answer_reads(round);
        throw;
    }
    answer_reads(round);
    if (round.lost && PQstatus(session_.conn_) == CONNECTION_OK) {
        session_.lose_session();
        throw DbError(DbError::Kind::Connection, "与数据库服务器的通信失败,进行中的事务已被回滚.");
    }
    if (round.first_error) return after_failure(round, nothing_ran);
    if (round.lost || PQstatus(session_.conn_) != CONNECTION_OK) session_.fail(nullptr, "pipeline");
    return std::move(round.results);
}

void Pipeline::keep_prepared_few() {
    // The server keeps every statement prepared for the session: a long
    // session lets them go now and then, each prepared again when it comes.
    if (session_.statements_.size() >= 400 && PQtransactionStatus(session_.conn_) != PQTRANS_INERROR) {
        ResultPtr done(session_.counted(PQexec(session_.conn_, "deallocate all"), "deallocate all"), clear_result);
        session_.statements_.clear();
    }
}

void Pipeline::plan(Round& round) {
    static const Params kNoParameters;
    // The items first, so that one refused here leaves what is held as it was.
    std::vector<Step> item_steps;
    item_steps.reserve(round.items.size());
    for (std::size_t i = 0; i < round.items.size(); ++i) {
        const Item& item = round.items[i];
        item_steps.push_back(resolve(round, item.sql, item.params, item.prepared, i));
    }
    round.held = std::exchange(held_, {});
    round.steps.reserve(round.held.statements.size() + 3 + item_steps.size());
    // The begin, its gate and its guard stand before everything held after them.
    if (const std::optional<HeldBegin>& begin = round.held.begin) {
        round.steps.push_back(resolve(round, begin->sql, &kNoParameters, false, kNone));
        if (!begin->gate.empty()) round.steps.push_back(resolve(round, begin->gate, &kNoParameters, true, kNone));
        if (!begin->guard.empty()) {
            round.guard_sql = begin->guard.sql();
            round.steps.push_back(resolve(round, round.guard_sql, &begin->guard.params(), true, kNone));
        }
    }
    auto add_reads = [&](bool ahead) {
        for (std::size_t r = 0; r < round.held.reads.size(); ++r) {
            const HeldRead& read = round.held.reads[r];
            if ((read.place == Place::Ahead) != ahead) continue;
            round.steps.push_back(resolve(round, read.sql, &read.params, session_.seen_before(read.sql), kNone));
            round.steps.back().read = r;
        }
    };
    add_reads(true);
    for (const HeldStatement& held : round.held.statements) {
        round.steps.push_back(resolve(round, held.sql, &held.params, held.prepared, kNone));
        round.steps.back().check = held.check;
    }
    for (Step& step : item_steps) round.steps.push_back(std::move(step));
    // What was asked for ahead reads what the statements before it left.
    add_reads(false);
    round.prepared_ok.assign(round.preparations.size(), false);
}

Pipeline::Step Pipeline::resolve(Round& round, std::string_view sql, const Params* params, bool prepared,
                                 std::size_t item) {
    Step step{sql, params, prepared, item, {}, {}, kNone, kNone, false};
    int parameters = 0;
    const auto& statements = session_.statements_;
    if (auto cached = prepared ? statements.find(sql) : statements.end(); cached != statements.end()) {
        step.name = cached->second.name;
        parameters = cached->second.parameters;
    } else {
        for (std::size_t p = 0; prepared && p < round.preparations.size() && step.preparation == kNone; ++p)
            if (round.preparations[p].sql == sql) step.preparation = p;
        if (step.preparation == kNone) {
            TranslatedSql translated = translate_sql(sql);
            if (translated.changes_schema)
                throw DbError(DbError::Kind::Invalid, "成批执行的语句不能改变表结构: " + std::string(sql.substr(0, 200)));
            if (!prepared) {
                step.text = std::move(translated.text);
                parameters = translated.parameters;
            } else {
                round.preparations.push_back({std::string(sql), "m" + std::to_string(++session_.statement_counter_),
                                              translated.parameters, std::move(translated.text)});
                step.preparation = round.preparations.size() - 1;
            }
        }
        if (step.preparation != kNone) {
            step.name = round.preparations[step.preparation].name;
            parameters = round.preparations[step.preparation].parameters;
        }
    }
    if (parameters != static_cast<int>(params->size()))
        throw DbError(DbError::Kind::Invalid, "SQL参数个数不符: " + std::string(sql.substr(0, 200)));
    return step;
}

bool Pipeline::attempt(Round& round) {
    // Everything is sent, then every result read: one round trip. An error
    // ends the sending; the server skips what follows it up to the sync.
    if (PQenterPipelineMode(session_.conn_) != 1) session_.fail(nullptr, "pipeline");
    send(round);
    read_back(round);
    session_.note_round_trip(round.steps.empty() ? std::string_view() : round.steps.front().sql);
    leave(round);
    return round.lost || !round.gate_refused();
}

void Pipeline::send(Round& round) {
    pg_conn* conn = session_.conn_;
    if (send_steps(round) && PQpipelineSync(conn) == 1) return;
    // Nothing more can be read in order; the session cannot be trusted.
    const std::string message = first_line_trimmed(PQerrorMessage(conn));
    if (PQstatus(conn) != CONNECTION_OK) {
        PQexitPipelineMode(conn);
        session_.fail(nullptr, "pipeline");
    }
    session_.lose_session();
    throw DbError(DbError::Kind::Connection, "与数据库服务器的通信失败,进行中的事务已被回滚: " + message);
}

bool Pipeline::send_steps(Round& round) {
    pg_conn* conn = session_.conn_;
    round.sent.clear();
    std::vector<bool> prepare_sent = round.prepared_ok;
    try {
        for (std::size_t s = 0; s < round.steps.size(); ++s) {
            const Step& step = round.steps[s];
            if (step.preparation != kNone && !prepare_sent[step.preparation]) {
                const Preparation& made = round.preparations[step.preparation];
                if (PQsendPrepare(conn, made.name.c_str(), made.text.c_str(), made.parameters, nullptr) != 1)
                    return false;
                prepare_sent[step.preparation] = true;
                round.sent.push_back({true, step.preparation});
            }
            const char* const* values = session_.encode_parameters(*step.params);
            const int count = static_cast<int>(step.params->size());
            const int queued =
                step.prepared ? PQsendQueryPrepared(conn, step.name.c_str(), count, values, nullptr, nullptr, 0)
                              : PQsendQueryParams(conn, step.text.c_str(), count, nullptr, values, nullptr, nullptr, 0);
            if (queued != 1) return false;
            round.sent.push_back({false, s});
        }
    } catch (...) {
        // A parameter refused on this side (a number not kept exactly): what
        // was sent runs to the sync and is thrown away with the caller's
        // rollback; the statements prepared here are not kept, as their
        // preparation was not confirmed.
        if (PQpipelineSync(conn) == 1) {
            drain();
            PQexitPipelineMode(conn);
        }
        if (PQpipelineStatus(conn) != PQ_PIPELINE_OFF) session_.lose_session();
        throw;
    }
    return true;
}

void Pipeline::read_back(Round& round) {
    round.results.clear();
    for (std::size_t i = 0; i < round.items.size(); ++i) round.results.emplace_back(nullptr, clear_result);
    round.read_results.clear();
    for (std::size_t i = 0; i < round.held.reads.size(); ++i) round.read_results.emplace_back(nullptr, clear_result);
    if (round.changed) round.changed->assign(round.items.size(), 0);
    round.first_error.reset();
    round.error_sql.clear();
    round.error_step = kNone;
    for (std::size_t e = 0; e < round.sent.size() && !round.lost; ++e) {
        const Round::Sent& sent = round.sent[e];
        if (sent.prepare) {
            ResultPtr result = take_result(round, round.preparations[sent.index].sql);
            round.prepared_ok[sent.index] = result && PQresultStatus(result.get()) == PGRES_COMMAND_OK;
        } else {
            const Step& step = round.steps[sent.index];
            const bool failed_before = round.first_error != nullptr;
            ResultPtr result = take_result(round, step.sql);
            if (!failed_before && round.first_error) round.error_step = sent.index;
            if (result && PQresultStatus(result.get()) == PGRES_TUPLES_OK && step.read != kNone)
                round.read_results[step.read] = std::move(result);
            if (result && PQresultStatus(result.get()) != PGRES_PIPELINE_ABORTED && step.item != kNone) {
                if (round.changed) {
                    const char* rows = PQcmdTuples(result.get());
                    (*round.changed)[step.item] = rows && *rows ? std::strtoll(rows, nullptr, 10) : 0;
                }
                if (round.items[step.item].wanted) round.results[step.item] = std::move(result);
            }
        }
        round.lost = PQstatus(session_.conn_) != CONNECTION_OK;
    }
}

ResultPtr Pipeline::take_result(Round& round, std::string_view sql) {
    auto next = [&] { return ResultPtr(PQgetResult(session_.conn_), clear_result); };
    ResultPtr result = next();
    if (!result) return result;
    ResultPtr closing = next();
    const auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_PIPELINE_ABORTED &&
        !round.first_error) {
        round.error_sql = sql;
        round.first_error = std::move(result);
        return ResultPtr(nullptr, clear_result);
    }
    return result;
}

void Pipeline::leave(Round& round) {
    if (!round.lost) round.lost = !drain();
    // Left whatever happened: a session still in pipeline mode refuses every
    // later statement.
    if (!round.lost && PQexitPipelineMode(session_.conn_) != 1) round.lost = true;
    for (std::size_t p = 0; p < round.preparations.size() && !round.lost; ++p) {
        const Preparation& made = round.preparations[p];
        if (round.prepared_ok[p])
            session_.statements_.emplace(made.sql, PgConnection::Prepared{made.name, made.parameters});
    }
}

bool Pipeline::drain() {
    // Results, their closing nulls and the aborted items' results, up to the
    // sync; nothing more is queued after it.
    for (int empty = 0; empty < 2;) {
        ResultPtr result(PQgetResult(session_.conn_), clear_result);
        if (!result) {
            ++empty;
            continue;
        }
        empty = 0;
        if (PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC) return true;
        if (PQstatus(session_.conn_) != CONNECTION_OK) return false;
    }
    return false;
}

std::vector<ResultPtr> Pipeline::after_failure(Round& round, bool nothing_ran) {
    // The definitions the statements were built on changed: none of them
    // ran, and none prepared on them runs again.
    // A held check refused the writes that depended on it: none of them ran.
    if (round.error_step != kNone && round.steps[round.error_step].check) throw CheckRefused();
    if (DefinitionsGuard::is_guard(round.error_sql)) {
        if (round.held.begin) session_.kept_defs_->forget(round.held.begin->guard.tables());
        session_.forget_prepared();
        throw DefinitionsChanged();
    }
    // Another session changed a table under a plan prepared before.
    const Step* failed = round.error_step != kNone ? &round.steps[round.error_step] : nullptr;
    if (!failed || !failed->prepared || failed->preparation != kNone ||
        !PgConnection::stale_plan(round.first_error.get()))
        session_.fail(round.first_error.get(), round.error_sql);
    session_.forget_changed_tables();
    if (!nothing_ran) throw DefinitionsChanged();
    // Nothing of the transaction had run before this round trip, and
    // nothing of it is left: it is sent again, whole (the held begin, its
    // gate and guard, what was held), every statement prepared anew. Once:
    // none of them can meet a stale plan again.
    if (PQtransactionStatus(session_.conn_) != PQTRANS_IDLE) roll_back();
    session_.deallocate_forgotten();
    round.held.reads = std::move(held_.reads);
    held_ = std::move(round.held);
    return run(round.items, round.changed);
}

void Pipeline::answer_reads(Round& round) {
    std::vector<HeldRead> reads = std::move(round.held.reads);
    round.held.reads.clear();
    for (std::size_t r = 0; r < reads.size(); ++r) {
        if (r < round.read_results.size() && round.read_results[r]) {
            if (!session_.seen_before(reads[r].sql)) session_.seen_once_.emplace(reads[r].sql);
            const ResultSet rows = session_.result_set(round.read_results[r].get());
            reads[r].answer(rows);
        } else if (reads[r].place == Place::Ahead) {
            held_.reads.push_back(std::move(reads[r]));
        }
    }
    round.read_results.clear();
}

void Pipeline::roll_back() { ResultPtr done(session_.counted(PQexec(session_.conn_, "rollback"), "rollback"), clear_result); }

}  // namespace morvantis::db::pg
