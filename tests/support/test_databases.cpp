#include "support/test_databases.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "platform/db/backup_file.h"
#include "platform/db/postgresql/postgresql_server.h"

namespace fs = std::filesystem;

namespace morvantis::testing {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    fs::path p = fs::temp_directory_path() /
                 ("morvantis-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(p);
    fs::create_directories(p);
    path_ = p.string();
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string template_path() { return MORVANTIS_TEMPLATE_PATH; }

bool postgresql_configured() {
    const char* uri = std::getenv("MORVANTIS_TEST_PG_URI");
    return uri && *uri;
}

std::vector<std::string> test_engines() {
    std::vector<std::string> engines{"sqlite"};
    const char* uri = std::getenv("MORVANTIS_TEST_PG_URI");
    if (uri && *uri) engines.push_back("postgresql");
    return engines;
}

TestServer::TestServer(const std::string& engine) : engine_(engine) {
    if (engine == "postgresql") {
        data_source_ = std::getenv("MORVANTIS_TEST_PG_URI");
    } else {
        folder_ = std::make_unique<TempFolder>();
        data_source_ = folder_->path();
    }
    server_ = db::open_server(data_source_);
}

TestServer::~TestServer() {
    if (engine_ == "postgresql") {
        // A test may still hold connections (members of its fixture outlive
        // TearDown): their sessions are ended so no database is left behind.
        auto* pg = dynamic_cast<db::PgServer*>(server_.get());
        for (auto& name : made_) {
            try {
                if (pg) pg->drop_forcefully(name);
                else if (server_->exists(name)) server_->drop(name);
            } catch (...) {
            }
        }
    }
}

std::string TestServer::unique_name(const std::string& stem) {
    static std::atomic<int> counter{0};
    std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + stem;
    made_.push_back(name);
    return name;
}

std::string TestServer::create_from_template(const std::string& stem) {
    std::string name = unique_name(stem);
    db::restore_database(*server_, name, template_path(), false);
    return name;
}

void EngineTest::TearDown() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test_server.reset();
}

}  // namespace morvantis::testing
