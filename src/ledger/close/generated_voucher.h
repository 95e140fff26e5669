#pragma once
// What every voucher maker shares: the replace step for a number that is
// already stored, the closing message, and the result handed back to the
// calling window, which shows the message itself once its own transaction
// has committed.
#include <functional>
#include <string>
#include <string_view>

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

struct Voucher;

// Asked before a stored voucher of the number is deleted and made again.
inline constexpr const char* kReplaceVoucherQuestion = "该单据已转入记帐凭证,请确认是否删除该凭证？";

// Asks kReplaceVoucherQuestion; true for Yes.
using ReplaceQuestion = std::function<bool()>;

struct MakeResult {
    enum class Outcome {
        Made,     // the voucher is written; message: the closing message
        Kept,     // No to the replace question: nothing changed, no message
        Refused,  // nothing changed; message: why
    };
    Outcome outcome = Outcome::Refused;
    std::string voucher_number;
    std::string message;

    bool made() const { return outcome == Outcome::Made; }
};

// "产生" + kind + "*" + second name + "记帐凭证转入完毕！", both trimmed.
std::string voucher_made_message(std::string_view form_name, std::string_view second_name);

// Writes a generated voucher under its number. When a voucher of the number
// is stored (a header or lines), it is replaced only after `ask` says Yes,
// and never when it is posted or closed: that is refused, since deleting it
// would take booked amounts out of the ledger. The deletion of the old
// voucher and the writing of the new one are one transaction that joins the
// caller's; the test and the question already run under the voucher lock
// (lock_voucher_tables), so no other client writes or posts the number in
// between. `made_message` is returned with a Made result.
MakeResult store_generated_voucher(db::Connection& connection, const Voucher& voucher, const ReplaceQuestion& ask,
                                   std::string made_message);

}  // namespace morvantis::ledger
