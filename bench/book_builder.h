#pragma once
// The account sets that the growth benchmarks compare: a small book (the
// template with a few warehouses, goods, partners and the documents the
// benchmarks work on) and a large book (the same, plus years of trade: 50 000
// posted stock-out documents of 20 lines, 1 000 000 lines; 12 500 posted
// stock-in documents and 12 500 purchase orders of 20 lines each; one ledger
// row per stock line, 1 250 000; a goods voucher per stock document; 20 000
// goods, 5 000 customers, 1 000 suppliers and their balances).
//
// Both books are made from the template backup on the engine asked for,
// through the database layer: one transaction, bound multi-row inserts, the
// bulk tables' indexes dropped while they fill and made again afterwards.
// The large book is kept between runs (the embedded engine's file in the
// cache folder, a database of its own on the server) under a key of the
// template's contents, so a changed template (new indexes) builds it again;
// every run works on a copy of it (written to disk before any clock runs)
// and drops the copy at the end.
//
// What the benchmarks look up or post is the same in both books: the
// documents numbered 20240305001.. (stock-out and stock-in, unposted, 20
// lines over the goods SP00001..SP00040), and the goods LK01 with exactly 30
// lines in each lines table (half of them for customer K0001 or supplier
// G0001). The bulk never uses LK01, so a lookup of it returns the same rows
// in both books and only the way to them differs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "bench_common.h"
#include "book_rows.h"
#include "platform/db/backup_file.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "platform/db/server.h"

#ifndef MORVANTIS_BENCH_BOOKS
#define MORVANTIS_BENCH_BOOKS "/tmp/morvantis-bench-books"
#endif

namespace morvantis::bench {

namespace fs = std::filesystem;

// DurableServer: a server that syncs every commit to disk (fsync and
// synchronous_commit on, MORVANTIS_BENCH_PG_DURABLE_URI), as an office's
// server does, beside the test server, which syncs nothing.
enum class BookEngine { Embedded, Server, DurableServer };
enum class BookSize { Small, Large };

inline const char* engine_name(BookEngine engine) {
    switch (engine) {
        case BookEngine::Embedded: return "embedded";
        case BookEngine::Server: return "server";
        case BookEngine::DurableServer: return "durable_server";
    }
    return "server";
}
inline bool on_server(BookEngine engine) { return engine != BookEngine::Embedded; }
// The server of a server engine; empty when none is named.
inline std::string server_uri_of(BookEngine engine) {
    if (engine != BookEngine::DurableServer) return server_uri();
    const char* uri = std::getenv("MORVANTIS_BENCH_PG_DURABLE_URI");
    return uri ? uri : "";
}
inline const char* server_variable_of(BookEngine engine) {
    return engine == BookEngine::DurableServer ? "MORVANTIS_BENCH_PG_DURABLE_URI" : "MORVANTIS_BENCH_PG_URI";
}
inline const char* size_name(BookSize size) { return size == BookSize::Small ? "small_book" : "large_book"; }

namespace detail {

inline std::string template_key() {
    std::ifstream in(MORVANTIS_TEMPLATE_PATH, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("no template backup at ") + MORVANTIS_TEMPLATE_PATH);
    std::uint64_t hash = 1469598103934665603ULL;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ULL;
    }
    char text[32];
    std::snprintf(text, sizeof text, "v%d_%016llx", kBookVersion, static_cast<unsigned long long>(hash));
    return text;
}

inline std::string books_folder() {
    if (const char* folder = std::getenv("MORVANTIS_BENCH_BOOKS"); folder && *folder) return folder;
    return MORVANTIS_BENCH_BOOKS;
}

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The copy of the cached large book leaves half a gigabyte in the page
// cache that the system has not written yet; the first checkpoint's sync of
// the database file would write all of it, inside a timed posting. Written
// out here, before the clock runs, as a book that has been in use for a
// while is.
inline void flush_to_disk(const std::string& file) {
    int descriptor = ::open(file.c_str(), O_RDONLY);
    if (descriptor < 0) throw std::runtime_error("cannot open " + file);
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!synced) throw std::runtime_error("cannot write " + file + " to disk");
}

// A statement on the server's maintenance database (CREATE DATABASE ... TEMPLATE).
inline void run_on_maintenance(const std::string& uri, const std::string& sql) {
    std::string target = uri;
    if (auto query = target.find('?'); query != std::string::npos) target.insert(query, "/postgres");
    else target += "/postgres";
    PGconn* conn = PQconnectdb(target.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("cannot reach the server: " + message);
    }
    PGresult* result = PQexec(conn, sql.c_str());
    std::string message = PQresultStatus(result) == PGRES_COMMAND_OK ? "" : PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(conn);
    if (!message.empty()) throw std::runtime_error(sql + ": " + message);
}

}  // namespace detail


// One book of this run: a database of its own, dropped at the end.
class Book {
public:
    Book(BookEngine engine, BookSize size) : engine_(engine), size_(size) {
        const std::string key = detail::template_key();
        name_ = std::string("bench_") + std::to_string(::getpid()) + "_" + size_name(size);
        auto start = std::chrono::steady_clock::now();
        if (engine == BookEngine::Embedded) {
            folder_ = (fs::temp_directory_path() / ("morvantis-bench-" + std::to_string(::getpid()))).string();
            fs::create_directories(folder_);
            server_ = db::open_server(folder_);
            if (size == BookSize::Small) {
                db::restore_database(*server_, name_, MORVANTIS_TEMPLATE_PATH, true);
            } else {
                fs::copy_file(cached_embedded_book(key), file(), fs::copy_options::overwrite_existing);
            }
        } else {
            uri_ = server_uri();
            if (uri_.empty()) throw std::runtime_error("no PostgreSQL server: set MORVANTIS_BENCH_PG_URI");
            server_ = std::make_unique<db::PgServer>(uri_);
            if (server_->exists(name_)) pg().drop_forcefully(name_);
            if (size == BookSize::Small) {
                db::restore_database(*server_, name_, MORVANTIS_TEMPLATE_PATH, true);
            } else {
                std::string cached = cached_server_book(key);
                detail::run_on_maintenance(uri_, "create database " + name_ + " template " + cached);
            }
        }
        connection_ = server_->connect(name_);
        if (size == BookSize::Small) {
            db::Transaction transaction(*connection_);
            detail::write_shared_content(*connection_);
            transaction.commit();
        }
        // The server's planner statistics and visibility map, as its
        // background worker would have made them for a book in use;
        // otherwise that worker vacuums and analyses the fresh book inside
        // the timed round.
        if (engine == BookEngine::Server) connection_->execute("vacuum analyze");
        if (engine == BookEngine::Embedded) detail::flush_to_disk(file());
        std::fprintf(stderr, "[book] %s %s ready in %.1f s\n", engine_name(engine), size_name(size),
                     detail::seconds_since(start));
    }
    ~Book() {
        connection_.reset();
        try {
            if (engine_ == BookEngine::Server) pg().drop_forcefully(name_);
        } catch (...) {
        }
        server_.reset();
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    BookEngine engine() const { return engine_; }
    BookSize size() const { return size_; }
    db::Connection& connection() { return *connection_; }
    // Another client of the same book.
    std::unique_ptr<db::Connection> connect() { return server_->connect(name_); }

private:
    db::PgServer& pg() { return static_cast<db::PgServer&>(*server_); }
    // The embedded engine's database file.
    std::string file() const { return folder_ + "/" + name_ + ".sqlite"; }

    // The cached large book's file, built first when the cache has none for this template.
    static std::string cached_embedded_book(const std::string& key) {
        const std::string folder = detail::books_folder();
        fs::create_directories(folder);
        const std::string file = folder + "/large_" + key + ".sqlite";
        if (fs::exists(file)) return file;
        for (auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("large_", 0) == 0) fs::remove(entry.path());
        std::fprintf(stderr, "[book] building the large book on the embedded engine (kept in %s)...\n", folder.c_str());
        auto start = std::chrono::steady_clock::now();
        const std::string building = "building_" + std::to_string(::getpid());
        {
            auto server = db::open_server(folder);
            db::restore_database(*server, building, MORVANTIS_TEMPLATE_PATH, true);
            auto connection = server->connect(building);
            detail::write_large_book(*connection, kLargeShape);
        }
        fs::rename(folder + "/" + building + ".sqlite", file);
        std::fprintf(stderr, "[book] built in %.1f s\n", detail::seconds_since(start));
        return file;
    }

    // The cached large book's database on the server, built first when there is none for this template.
    std::string cached_server_book(const std::string& key) {
        const std::string cached = "benchbook_" + key;
        if (server_->exists(cached)) return cached;
        for (auto& database : server_->databases())
            if (database.name.rfind("benchbook_", 0) == 0) pg().drop_forcefully(database.name);
        std::fprintf(stderr, "[book] building the large book on the server (kept as database %s)...\n", cached.c_str());
        auto start = std::chrono::steady_clock::now();
        const std::string building = "benchbuilding_" + std::to_string(::getpid());
        db::restore_database(*server_, building, MORVANTIS_TEMPLATE_PATH, true);
        {
            auto connection = server_->connect(building);
            detail::write_large_book(*connection, kLargeShape);
            connection->execute("analyze");
        }
        detail::run_on_maintenance(uri_, "alter database " + building + " rename to " + cached);
        std::fprintf(stderr, "[book] built in %.1f s\n", detail::seconds_since(start));
        return cached;
    }

    BookEngine engine_;
    BookSize size_;
    std::string name_;
    std::string folder_;
    std::string uri_;
    std::unique_ptr<db::Server> server_;
    std::unique_ptr<db::Connection> connection_;
};

// A book built once in this run by `fill` from the template, and copied
// afresh for each timed run (the embedded engine's file written to disk; on
// the server a database made from it as template), so that no run finds
// pages an earlier run warmed or rows it moved. The copy and the book are
// dropped at the end.
class CopiedBook {
public:
    template <class Fill>
    CopiedBook(BookEngine engine, const std::string& tag, Fill&& fill) : engine_(engine) {
        const std::string base = tag + "_" + std::to_string(::getpid());
        name_ = base + "_master";
        copy_ = base + "_run";
        if (engine == BookEngine::Embedded) {
            folder_ = (fs::temp_directory_path() / ("morvantis-" + base)).string();
            fs::create_directories(folder_);
            server_ = db::open_server(folder_);
        } else {
            uri_ = server_uri_of(engine);
            if (uri_.empty())
                throw std::runtime_error(std::string("no PostgreSQL server: set ") + server_variable_of(engine));
            server_ = std::make_unique<db::PgServer>(uri_);
        }
        db::restore_database(*server_, name_, MORVANTIS_TEMPLATE_PATH, true);
        auto connection = server_->connect(name_);
        fill(*connection);
        if (on_server(engine)) connection->execute("vacuum analyze");
    }
    ~CopiedBook() {
        try {
            drop_copy();
            if (on_server(engine_)) pg().drop_forcefully(name_);
        } catch (...) {
        }
        server_.reset();
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    CopiedBook(const CopiedBook&) = delete;
    CopiedBook& operator=(const CopiedBook&) = delete;

    // A fresh copy of the built book; the previous copy is dropped.
    void make_copy() {
        drop_copy();
        if (engine_ == BookEngine::Embedded) {
            fs::copy_file(file(name_), file(copy_), fs::copy_options::overwrite_existing);
            detail::flush_to_disk(file(copy_));
        } else {
            detail::run_on_maintenance(uri_, "create database " + copy_ + " template " + name_);
        }
    }
    // A client of the current copy.
    std::unique_ptr<db::Connection> connect() { return server_->connect(copy_); }
    // The current copy's database name, its file on the embedded engine and
    // the server's address, for the raw engine calls beside the layer.
    const std::string& copy_name() const { return copy_; }
    std::string copy_file() const { return file(copy_); }
    const std::string& uri() const { return uri_; }

private:
    db::PgServer& pg() { return static_cast<db::PgServer&>(*server_); }
    std::string file(const std::string& name) const { return folder_ + "/" + name + ".sqlite"; }
    void drop_copy() {
        if (engine_ == BookEngine::Embedded) {
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file(copy_) + suffix);
        } else if (server_->exists(copy_)) {
            pg().drop_forcefully(copy_);
        }
    }

    BookEngine engine_;
    std::string name_, copy_, folder_, uri_;
    std::unique_ptr<db::Server> server_;
};

// The book of `key`, made by `make` on its first use and kept for the rest
// of the run; nullptr, with `why`, when making it failed (not tried again).
template <class BookType, class Key, class Make>
BookType* made_once(const Key& key, Make&& make, std::string& why) {
    struct Slot {
        std::unique_ptr<BookType> book;
        std::string failure;
    };
    static std::map<Key, Slot> books;
    Slot& slot = books[key];
    if (!slot.book && slot.failure.empty()) {
        try {
            slot.book = make();
        } catch (const std::exception& e) {
            slot.failure = e.what();
        }
    }
    why = slot.failure;
    return slot.book.get();
}

// The books of this run, made on first use and dropped by close_books().
class Books {
public:
    // nullptr (and `why` says so) when the engine is not available.
    static Book* get(BookEngine engine, BookSize size, std::string& why) {
        auto& slot = instance().books_[{engine, size}];
        if (!slot.book && slot.failure.empty()) {
            try {
                slot.book = std::make_unique<Book>(engine, size);
            } catch (const std::exception& e) {
                slot.failure = e.what();
            }
        }
        why = slot.failure;
        return slot.book.get();
    }
    static void close() { instance().books_.clear(); }

private:
    struct Slot {
        std::unique_ptr<Book> book;
        std::string failure;
    };
    static Books& instance() {
        static Books books;
        return books;
    }
    std::map<std::pair<BookEngine, BookSize>, Slot> books_;
};

// "<what>/<engine>/<size>": the name of a benchmark on one book.
inline std::string book_case_name(std::string_view what, BookEngine engine, BookSize size) {
    return std::string(what) + "/" + engine_name(engine) + "/" + size_name(size);
}

// The book, or nullptr once the benchmark is told why it is skipped.
inline Book* book_or_skip(benchmark::State& state, BookEngine engine, BookSize size) {
    std::string why;
    Book* book = Books::get(engine, size, why);
    if (!book) state.SkipWithError(why.c_str());
    return book;
}

// What the figures were taken under: the embedded engine's commit mode and
// the server's durability settings.
inline void print_engine_notes() {
    std::string why;
    if (Book* book = Books::get(BookEngine::Embedded, BookSize::Small, why))
        std::printf("embedded engine: pragma synchronous=%s (0 off, 1 normal, 2 full), journal_mode=%s\n",
                    book->connection().scalar("pragma synchronous").text().c_str(),
                    book->connection().scalar("pragma journal_mode").text().c_str());
    if (server_uri().empty()) {
        std::printf("server engine: not measured (set MORVANTIS_BENCH_PG_URI)\n");
    } else if (Book* book = Books::get(BookEngine::Server, BookSize::Small, why)) {
        std::printf("server engine: fsync=%s, synchronous_commit=%s, on loopback (a test server: round trips, "
                    "not durability, are what these figures measure)\n",
                    book->connection().scalar("show fsync").text().c_str(),
                    book->connection().scalar("show synchronous_commit").text().c_str());
    }
}

}  // namespace morvantis::bench
