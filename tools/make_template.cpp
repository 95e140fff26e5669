// Builds the template backup from the schema and seed text of maindata/:
//   make_template <output backup file> <schema.sql> [seed.sql ...]
// Every database of the system (the main database and each account set) is
// restored from this one file.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "platform/db/backup_file.h"
#include "platform/db/sql_script.h"

namespace fs = std::filesystem;
using namespace morvantis::db;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make_template <output> <schema.sql> [seed.sql ...]\n";
        return 2;
    }
    fs::path work = fs::temp_directory_path() / ("morvantis-template-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    int status = 0;
    try {
        auto server = open_server(work.string());
        server->create_empty("template");
        {
            auto connection = server->connect("template");
            Transaction transaction(*connection);
            for (int i = 2; i < argc; ++i) {
                std::ifstream in(argv[i], std::ios::binary);
                if (!in) throw DbError(DbError::Kind::Io, std::string("cannot read ") + argv[i]);
                std::stringstream text;
                text << in.rdbuf();
                run_script(*connection, text.str());
            }
            transaction.commit();
            fs::create_directories(fs::path(argv[1]).parent_path());
            write_backup(*connection, argv[1]);
        }
    } catch (const std::exception& e) {
        std::cerr << "make_template: " << e.what() << "\n";
        status = 1;
    }
    fs::remove_all(work);
    return status;
}
