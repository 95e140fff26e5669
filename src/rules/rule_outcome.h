#pragma once
// What a call of the field-rule engine hands back instead of showing it:
// whether the checks passed, the messages in the order they arose, the
// field a failed check wants the focus on, and the answers a caller reads
// from particular masks (the grid's before-edit read-only answer, the field
// a lookup filled from). The window shows it (forms/rule_messages.h); the
// engine itself shows nothing.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/date_text.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::rules {

// What the engine reads of the session: the account-set connection (none:
// every call does nothing), the working date and the operator for the
// "#WORKTIME" and "#WORKNAME" defaults.
struct RuleContext {
    db::Connection* connection = nullptr;
    CivilDate work_date;
    std::string operator_name;
};

struct RuleMessage {
    enum class Flavour { Plain, Information };
    Flavour flavour = Flavour::Information;
    std::string text;
    bool operator==(const RuleMessage&) const = default;
};

struct RuleOutcome {
    bool passed = true;
    std::vector<RuleMessage> messages;
    // The field (from 0) to move the focus to; a later failure's stands.
    std::optional<int> focus_field;
    // Mask position 5 "2": whether the grid cell may not be edited.
    bool cell_read_only = false;
    // The field number (from 1) a lookup filled from; 0 when none ran.
    int lookup_field = 0;

    void inform(std::string text) { messages.push_back({RuleMessage::Flavour::Information, std::move(text)}); }
    void tell_plain(std::string text) { messages.push_back({RuleMessage::Flavour::Plain, std::move(text)}); }
    // Fails with an information message.
    void refuse(std::string text) {
        inform(std::move(text));
        passed = false;
    }
    // Takes a later call's outcome after this one's.
    void append(RuleOutcome&& later);
};

}  // namespace morvantis::rules
