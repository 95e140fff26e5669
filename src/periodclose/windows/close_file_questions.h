#pragma once
// The checks and questions both close windows put before a close, ahead of
// any lock or transaction: the confirmation, the file's refusals (an empty
// path or one without a file name, a file that a `history` row names) and
// the overwrite of another existing file (Yes, default No).
#include <string>

namespace morvantis::db {
class Connection;
}
namespace morvantis::periodclose {

// True when the close may go on; every refusal and every No ends here.
bool close_confirmed_with_file(db::Connection& account, const std::string& file);

}  // namespace morvantis::periodclose
