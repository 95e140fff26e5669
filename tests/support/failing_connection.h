/*
 * Wraps a real connection and puts a check in front of the calls that work on the database; calls
 * that only name the engine or build SQL text go straight through. The check throws once the
 * failing flag is set, so the wrapped connection is not reached by that call. The flag is set by
 * the test or by a statement matching the trigger text, and nothing here clears it.
 */
#pragma once
// A connection that goes on working through a real one until the test makes
// it fail: from then on every statement (and every transaction's start)
// throws db::DbError(Connection), as a connection whose server has gone away
// does. The real connection stays usable for the test's own checks. With
// `fails_from`, the failure starts by itself at the first statement whose
// text contains it (that statement fails too).
#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace morvantis::testing {

inline constexpr const char* kLostConnectionMessage = "数据库连接已断开";

class FailingConnection final : public db::Connection {
public:
    // `inner` must not be null. The body reads inner_ because the parameter has been moved from by
    // then.
    explicit FailingConnection(std::unique_ptr<db::Connection> inner) : inner_(std::move(inner)) {
        database_ = inner_->database();
        connection_string_ = inner_->connection_string();
    }
    bool failing = false;
    // Matched as a plain, case-sensitive substring, and only against the text given to execute and
    // query, which includes batch items. Empty means no trigger.
    std::string fails_from;
    db::Connection& inner() { return *inner_; }

    db::Engine engine() const override { return inner_->engine(); }
    std::int64_t execute(std::string_view sql, const db::Params& params) override {
        check(sql);
        return inner_->execute(sql, params);
    }
    db::ResultSet query(std::string_view sql, const db::Params& params) override {
        check(sql);
        return inner_->query(sql, params);
    }
    // The script's text is not compared with fails_from; only a flag already set stops it.
    void execute_script(std::string_view sql) override {
        check();
        inner_->execute_script(sql);
    }
    std::int64_t insert_row(std::string_view table,
                            const std::vector<std::pair<std::string, db::Value>>& values) override {
        check();
        return inner_->insert_row(table, values);
    }
    void lock_table_for_update(std::string_view table) override {
        check();
        inner_->lock_table_for_update(table);
    }
    void lock_named_section(std::string_view name) override {
        check();
        inner_->lock_named_section(name);
    }
    void lock_rows_for_update(std::string_view table, std::string_view condition, const db::Params& params) override {
        check();
        inner_->lock_rows_for_update(table, condition, params);
    }
    std::string locking_select(std::string_view select) const override { return inner_->locking_select(select); }
    void lock_table_for_replacing(std::string_view table) override {
        check();
        inner_->lock_table_for_replacing(table);
    }
    std::vector<std::string> tables() override {
        check();
        return inner_->tables();
    }
    std::optional<db::TableDef> table_def(std::string_view table) override {
        check();
        return inner_->table_def(table);
    }
    std::string create_table_sql(const db::TableDef& table) const override { return inner_->create_table_sql(table); }
    std::string quote_identifier(std::string_view name) const override { return inner_->quote_identifier(name); }
    std::string typed_parameter(const db::ColumnType& type) const override { return inner_->typed_parameter(type); }
    std::string decimal_expression(std::string_view expression, const db::ColumnType& type, std::string_view table,
                                   std::string_view column) const override {
        return inner_->decimal_expression(expression, type, table, column);
    }
    void reset_identity(std::string_view table) override {
        check();
        inner_->reset_identity(table);
    }

protected:
    // Each item goes through this class's execute, so the failure can start in the middle of a
    // batch: with three items and a match in the second, the first has run on the real connection,
    // the second throws and the third is never asked for.
    std::vector<std::int64_t> run_batch(std::size_t count, const BatchItems& item) override {
        std::vector<std::int64_t> changed;
        for (std::size_t i = 0; i < count; ++i) {
            BatchItem one = item(i);
            changed.push_back(execute(one.sql, *one.params));
        }
        return changed;
    }
    void engine_begin() override {
        check();
        inner_->begin();
    }
    // Commit and rollback are not checked, so a transaction begun before the failure can still be
    // ended on the real connection.
    void engine_commit() override { inner_->commit(); }
    void engine_rollback() override { inner_->rollback(); }

private:
    void check(std::string_view sql) {
        // The flag is set before check() runs, so the matching statement itself throws. The test
        // for empty is needed because find of an empty string succeeds at position 0 and would
        // fail every statement.
        if (!fails_from.empty() && sql.find(fails_from) != std::string_view::npos) failing = true;
        check();
    }
    void check() const {
        if (failing) throw db::DbError(db::DbError::Kind::Connection, kLostConnectionMessage);
    }
    std::unique_ptr<db::Connection> inner_;
};

}  // namespace morvantis::testing
