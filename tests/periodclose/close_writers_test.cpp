// Both business period closes against another client writing while they
// run: whatever step the other client writes at, every document it stored
// is either in the backup and cleared, or kept in the account set, never
// neither; its writes meanwhile are refused with a clear message and change
// nothing; a table changed behind the close's back refuses the close before
// anything is cleared; a close killed at any step leaves the account set as
// it was and no lock behind.
#include <gtest/gtest.h>
#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include "admin/backup_progress.h"
#include "admin/server_operation_lock.h"
#include "periodclose/business_close.h"
#include "periodclose/period_close_test_support.h"
#include "periodclose/whole_database_close.h"
#include "platform/db/backup_file.h"
#include "support/child_process.h"

namespace morvantis::testing {
namespace {

using namespace std::chrono_literals;
using periodclose::ArchiveEntry;

// The two closes, run the same way: `status` hears every step.
enum class Close { Business, WholeDatabase };

// Where a close runs: the server, the account set and the names it uses.
struct CloseSetting {
    std::string data_source;
    std::string account_set;
    std::string temporary_name;
    std::string lock_name;
};

ArchiveEntry entry(const std::string& path) { return ArchiveEntry{CivilDate{2024, 3, 5}, "系统管理员", path, ""}; }

// Runs a close on `account` with its backup in `path`; the refusal, if any.
std::optional<std::string> run_close(Close close, const CloseSetting& setting, db::Connection& account,
                                     const std::string& path, const periodclose::CloseStatusFn& status,
                                     std::chrono::milliseconds wait_for_writers = 15s) {
    auto server = db::open_server(setting.data_source);
    if (close == Close::Business) {
        periodclose::BusinessCloseRequest request{setting.account_set, entry(path), setting.temporary_name,
                                                  setting.lock_name, wait_for_writers};
        return periodclose::close_business_period(*server, account, request, {status, {}}).refusal;
    }
    return periodclose::close_whole_database_period(*server, account, entry(path), setting.lock_name, status)
        .refusal;
}

// A close in a process of its own that kills itself as it reports the step
// `at`: arguments data source, account set, temporary name, lock name,
// "business" or "whole", backup path, step.
const ChildRoutineRegistration close_killed_at_a_step(
    "close killed at a step", [](const std::vector<std::string>& a) {
        const CloseSetting setting{a.at(0), a.at(1), a.at(2), a.at(3)};
        const std::string at = a.at(6);
        auto link = db::open_server(setting.data_source)->connect(setting.account_set);
        run_close(a.at(4) == "business" ? Close::Business : Close::WholeDatabase, setting, *link, a.at(5),
                  [&](const std::string& status) {
                      if (status.find(at) != std::string::npos) std::raise(SIGKILL);
                  });
    });

class CloseAgainstWritersTest : public PeriodCloseBooksTest {
protected:
    void SetUp() override {
        PeriodCloseBooksTest::SetUp();
        temporary_name = test_server->unique_name("temp");
        lock_name = test_server->unique_name("lock");
        other = test_server->connect(account_set);
        db::set_writers_wait(50ms);
        books();
        // Both document groups saved by the business close.
        c().execute("update backuptable set xuanz=1");
    }
    void TearDown() override {
        db::set_writers_wait(3000ms);
        other.reset();
        PeriodCloseBooksTest::TearDown();
    }

    std::string file(const std::string& name) { return folder.path() + "/" + name; }

    // Runs a close on `account` with its backup in `path`; the refusal, if any.
    std::optional<std::string> run(Close close, db::Connection& account, const std::string& path,
                                   const periodclose::CloseStatusFn& status,
                                   std::chrono::milliseconds wait_for_writers = 15s) {
        return run_close(close, setting(), account, path, status, wait_for_writers);
    }
    CloseSetting setting() const { return {test_server->data_source(), account_set, temporary_name, lock_name}; }

    // A document stored by the other client, by table and number.
    struct Stored {
        std::string table;
        std::string dh;
    };

    // The other client at one step: a document saved in a transaction, one
    // stored by a lone statement, and a lone change of a stored document
    // (its amount, as a post or a cell edit writes). Refused writes must be
    // the writers' refusal.
    void write_as_other_client() {
        const std::string n = std::to_string(++attempts);
        attempt([&] {
            db::Transaction transaction(*other);
            other->execute("insert into JCD1 (dh, zje) values (?, ?)", {"W" + n, 1});
            transaction.commit();
            stored.push_back({"JCD1", "W" + n});
        });
        attempt([&] {
            other->execute("insert into CCD1 (dh, zje) values (?, ?)", {"L" + n, 1});
            stored.push_back({"CCD1", "L" + n});
        });
        attempt([&] {
            const std::string amount = std::to_string(1000 + attempts);
            other->execute("update JCD1 set zje=? where dh=?", {Decimal::from(amount), "J0002"});
            changed_amount = amount;
        });
    }
    void attempt(const std::function<void()>& write) {
        try {
            write();
        } catch (const db::DbError& e) {
            EXPECT_STREQ(e.what(), db::kWritersLockedOutMessage);
            ++refused;
        }
    }

    // Every document stored before or during the close: in the backup and
    // cleared, or kept, exactly one of them; the last change of J0002 in the
    // backup or kept.
    void expect_each_document_backed_up_or_kept(const std::string& backup, const std::vector<Stored>& before) {
        const std::string restored = test_server->unique_name("restored");
        db::restore_database(test_server->server(), restored, backup, false);
        auto copy = test_server->connect(restored);
        auto found = [](db::Connection& on, const Stored& doc) {
            return on.scalar("select count(*) from " + doc.table + " where dh=?", {doc.dh}).integer().value_or(-1);
        };
        for (const Stored& doc : before) {
            EXPECT_EQ(found(*copy, doc), 1) << doc.dh << " stored before the close is in the backup";
            EXPECT_EQ(found(c(), doc), 0) << doc.dh << " stored before the close is cleared";
        }
        for (const Stored& doc : stored)
            EXPECT_EQ(found(*copy, doc) + found(c(), doc), 1) << doc.dh << " in the backup or kept, and only once";
        if (!changed_amount.empty()) {
            const std::string sql = "select count(*) from JCD1 where dh='J0002' and zje=" + changed_amount;
            EXPECT_EQ(copy->scalar(sql).integer().value_or(0) + c().scalar(sql).integer().value_or(0), 1)
                << "the change of J0002 to " << changed_amount << " is lost";
        }
    }
    std::vector<Stored> documents_now() {
        std::vector<Stored> docs;
        for (const char* table : {"JCD1", "CCD1"})
            for (const db::Row& row : c().query(std::string("select dh from ") + table).rows)
                docs.push_back({table, row[0].text()});
        return docs;
    }

    TempFolder folder;
    std::string temporary_name;
    std::string lock_name;
    std::unique_ptr<db::Connection> other;
    int attempts = 0;
    int refused = 0;
    std::vector<Stored> stored;
    std::string changed_amount;
};

TEST_P(CloseAgainstWritersTest, TheBusinessCloseLosesNoDocumentWhateverStepAnotherClientWritesAt) {
    const auto before = documents_now();
    std::vector<std::string> steps;
    const auto refusal = run(Close::Business, c(), file("march.bak"), [&](const std::string& status) {
        steps.push_back(status);
        write_as_other_client();
    });
    ASSERT_FALSE(refusal) << *refusal;
    EXPECT_GE(steps.size(), 6u);
    EXPECT_EQ(refused, 3 * attempts) << "every write of another client waits for the close's end";
    expect_each_document_backed_up_or_kept(file("march.bak"), before);

    // After the close the other client writes again.
    write_as_other_client();
    EXPECT_EQ(refused, 3 * (attempts - 1));
}

TEST_P(CloseAgainstWritersTest, TheWholeDatabaseCloseLosesNoDocumentWhateverStepAnotherClientWritesAt) {
    const auto before = documents_now();
    const auto refusal = run(Close::WholeDatabase, c(), file("whole"), [&](const std::string&) {
        write_as_other_client();
    });
    ASSERT_FALSE(refusal) << *refusal;
    EXPECT_GT(attempts, 1);
    EXPECT_EQ(refused, 3 * attempts);
    expect_each_document_backed_up_or_kept(file("whole"), before);
}

// Another client saving documents as fast as it can while a close runs.
TEST_P(CloseAgainstWritersTest, UnderLoadEveryDocumentIsInTheBackupOrKept) {
    const auto before = documents_now();
    auto writer = test_server->connect(account_set);
    std::atomic<bool> closed{false};
    std::vector<Stored> saved;
    std::thread client([&] {
        for (int n = 0, after = 0; after < 20; ++n) {
            if (closed) ++after;
            const std::string dh = "T" + std::to_string(n);
            try {
                db::Transaction transaction(*writer);
                writer->execute("insert into JCD1 (dh, zje) values (?, ?)", {dh, 1});
                transaction.commit();
                saved.push_back({"JCD1", dh});
            } catch (const db::DbError&) {
            }
        }
    });
    std::this_thread::sleep_for(20ms);
    const auto refusal = run(Close::Business, c(), file("load.bak"), {});
    closed = true;
    client.join();
    ASSERT_FALSE(refusal) << *refusal;
    stored = saved;
    expect_each_document_backed_up_or_kept(file("load.bak"), before);
}

// A write the lock cannot keep out (here the close's own connection, after
// its backup): the roll-over finds the table changed and clears nothing.
TEST_P(CloseAgainstWritersTest, ATableChangedSinceItsBackupRefusesTheCloseBeforeAnythingIsCleared) {
    for (Close close : {Close::Business, Close::WholeDatabase}) {
        const int jcd1 = count("JCD1");
        const int sptz = count("sptz");
        bool written = false;
        const auto refusal = run(close, c(), file(close == Close::Business ? "b.bak" : "w"),
                                 [&](const std::string& status) {
                                     if (written || status.find("系统正在备份数据库到") == std::string::npos) return;
                                     c().execute("insert into JCD1 (dh) values (?)", {"LATE"});
                                     written = true;
                                 });
        ASSERT_TRUE(written);
        ASSERT_TRUE(refusal);
        EXPECT_NE(refusal->find("在备份之后有变动"), std::string::npos) << *refusal;
        EXPECT_EQ(count("JCD1"), jcd1 + 1);
        EXPECT_EQ(count("sptz"), sptz);
        EXPECT_EQ(count("history"), 0);
        c().execute("delete from JCD1 where dh='LATE'");
    }
}

// A transaction of another client that stays open: the close waits a moment
// for it, then is refused, with nothing written.
TEST_P(CloseAgainstWritersTest, AWriteThatDoesNotEndRefusesTheClose) {
    const auto before = snapshot();
    other->begin();
    other->execute("insert into CCD1 (dh) values (?)", {"OPEN"});
    const auto refusal = run(Close::Business, c(), file("open.bak"), {}, 100ms);
    EXPECT_EQ(refusal.value_or("closed"), periodclose::kWritersBusyMessage);
    other->commit();
    EXPECT_EQ(count("CCD1"), static_cast<int>(before.at("CCD1").size()) + 1);
    c().execute("delete from CCD1 where dh='OPEN'");
    EXPECT_EQ(snapshot(), before);
}

// The business close shows the backup's steps as the backup window shows
// them, then the roll-over's.
TEST_P(CloseAgainstWritersTest, TheBusinessCloseShowsEachStepOfItsBackup) {
    std::vector<std::string> shown;
    const auto refusal = run(Close::Business, c(), file("steps.bak"), [&](const std::string& status) {
        if (shown.empty() || shown.back() != status) shown.push_back(status);
    });
    ASSERT_FALSE(refusal) << *refusal;
    const std::vector<std::string> expected{admin::kBackupStartStatus,
                                            "系统正在备份数据库基本表信息......",
                                            "系统正在备份数据库中表【qmjz_stock】......",
                                            "系统正在备份数据库中表【qmjz_money】......",
                                            "系统正在备份数据库中表【qmjz_goods】......",
                                            "系统正在备份数据库到【" + file("steps.bak") + "】......",
                                            "系统正在记录备份历史......",
                                            "系统正在结转商品库存......",
                                            "系统正在结转客户和供应商的欠款......",
                                            "系统正在清除表【qmjz_stock】......",
                                            "系统正在清除表【qmjz_money】......"};
    EXPECT_EQ(shown, expected);
}

// The process killed at a step of the close (kill -9): the account set is
// as it was, no lock outlives the process, and the close runs again.
TEST_P(CloseAgainstWritersTest, ACloseKilledAtAnyStepLeavesTheAccountSetWholeAndNoLockBehind) {
    const auto before = snapshot();
    for (Close close : {Close::Business, Close::WholeDatabase}) {
        for (const char* at : {"系统正在备份数据库", "系统正在结转商品库存", "系统正在清除表【qmjz_money】"}) {
            SCOPED_TRACE(std::string(close == Close::Business ? "business " : "whole ") + at);
            const ChildEnd end =
                run_child_routine("close killed at a step",
                                  {test_server->data_source(), account_set, temporary_name, lock_name,
                                   close == Close::Business ? "business" : "whole", file("killed.bak"), at});
            ASSERT_FALSE(end.timed_out) << "the close neither reached the step nor ended";
            ASSERT_EQ(end.signal, SIGKILL) << "the close ended before it was killed";
            EXPECT_EQ(snapshot(), before);
            // The killed close's locks went with it (the server's as soon as
            // it has seen the client go).
            db::set_writers_wait(3000ms);
            EXPECT_NO_THROW(other->execute("update JCD1 set zje=zje where dh=?", {"J0002"}));
            db::set_writers_wait(50ms);
            bool free = false;
            for (int i = 0; i < 150 && !free; ++i) {
                free = admin::try_lock_server_operations(test_server->server(), lock_name) != nullptr;
                if (!free) std::this_thread::sleep_for(20ms);
            }
            EXPECT_TRUE(free) << "the server-wide lock outlived the killed close";
        }
    }
    EXPECT_FALSE(run(Close::Business, c(), file("again.bak"), {}));
    EXPECT_EQ(count("JCD1"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, CloseAgainstWritersTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
