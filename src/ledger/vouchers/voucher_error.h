#pragma once
// A voucher operation refused before it changed anything (a number that is
// too long or taken, a state that may not move), with its message for the
// operator. Database failures stay db::DbError.
#include <stdexcept>
#include <string>

namespace morvantis::ledger {

class VoucherError : public std::runtime_error {
public:
    explicit VoucherError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace morvantis::ledger
