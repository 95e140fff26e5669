#pragma once
#include "platform/db/server.h"

namespace morvantis::db {

// A folder of SQLite files, each "<folder>/<database>.sqlite".
class SqliteServer final : public Server {
public:
    SqliteServer(std::string folder, std::string data_source);
    Engine engine() const override { return Engine::Embedded; }
    std::string data_source() const override { return data_source_; }
    std::vector<DatabaseInfo> databases() override;
    bool exists(std::string_view name) override;
    void create_empty(std::string_view name) override;
    // The mark is a file of the name's (mark_file), written before the
    // database's file is made; a move leaves it with the name it marks.
    void create_work_database(std::string_view name, const std::vector<std::string>& marked_as) override;
    bool is_marked_work_database(std::string_view name) override;
    void drop(std::string_view name) override;
    // A client shares its database's use while it is connected (on the lock
    // file beside it, database_lock_file.h): the drop takes the use for
    // itself first, or does not drop.
    bool drop_if_unused(std::string_view name) override;
    // A lock of the folder's holds file (not a database: it has no .sqlite).
    std::unique_ptr<NameHold> try_hold(std::string_view name) override;
    // The database's log is written into its file first, so that the file
    // alone is the database; then one rename(2) of the file puts it in place.
    void move_database(std::string_view from, std::string_view to, bool replace) override;
    std::unique_ptr<Connection> connect(std::string_view name) override;

    std::string file_of(std::string_view name) const;

    std::string mark_file(std::string_view name) const;

private:
    // The database's file, made empty; throws when it exists.
    void create_file(std::string_view name);

    std::string folder_;
    std::string data_source_;
};

}  // namespace morvantis::db
