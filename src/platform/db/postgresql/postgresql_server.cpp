#include <memory>
#include <string>

#include "platform/db/server.h"

namespace morvantis::db {

// The PostgreSQL engine is not built yet; a server URI is refused clearly.
std::unique_ptr<Server> make_postgresql_server(const std::string& uri) {
    throw DbError(DbError::Kind::Connection, "尚不支持PostgreSQL服务器: " + uri);
}

}  // namespace morvantis::db
