#pragma once
// An opener of the account pickers that keeps each account handed to it as
// "code/name", in the order they came.
#include <string>
#include <vector>

#include "ledger/accounts/windows/account_picker.h"

namespace morvantis::testing {

class RecordingPickTarget : public ledger::AccountPickTarget {
public:
    void account_picked(const ledger::PickedAccount& account) override {
        picks.push_back(account.code + "/" + account.name);
    }
    std::vector<std::string> picks;
};

}  // namespace morvantis::testing
