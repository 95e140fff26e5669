#pragma once
// What every voucher maker shares: the replace step for a number that is
// already stored (the answer asked before, the state checked again under the
// voucher lock), the closing message, and the result handed back to the
// calling window, which shows the message itself once its own transaction
// has committed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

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

// Writes a voucher a maker made through the voucher store, inside the
// caller's transaction under its voucher lock: each line's account name is
// the chart's name of the line's account code, read once for the voucher,
// so a voucher made from a document or a register never shows an empty or
// outdated name for an account the chart has. A code the chart lacks, or
// an account the chart leaves unnamed, keeps the name the maker gave. Every
// maker's write passes through here. Its rows go with the transaction's
// next round trip (voucher_store's add_voucher).
void write_made_voucher(db::Connection& connection, Voucher voucher);
// The chart's read write_made_voucher makes for `voucher`, for a maker that
// asks for it ahead with its own checks (db::Connection::prefetch).
db::Connection::BatchStatement made_voucher_names_read(const Voucher& voucher);

// Writes a generated voucher under its number, inside a transaction that
// joins the caller's, under the voucher lock (lock_voucher_tables), so no
// other client writes or posts the number in between. The operator was
// asked before any transaction: `replace` is the answer. A voucher of the
// number that is stored (a header or lines) is replaced when `replace`,
// kept otherwise (also when it was stored only after the question), and
// never replaced when it is posted or closed: that is refused, since
// deleting it would take booked amounts out of the ledger. Nothing is asked
// here. `made_message` is returned with a Made result.
MakeResult store_generated_voucher(db::Connection& connection, const Voucher& voucher, bool replace,
                                   std::string made_message);

// The refusal of whatever would delete or remake a voucher stored posted or
// closed: "记帐凭证" + number + state (已登帐, 已结转) + "," + what it would
// have done to it; for a voucher maker ",不能删除后重新转入！".
std::string booked_voucher_refusal(const std::string& number, const std::string& state,
                                   std::string_view refused = "不能删除后重新转入！");

}  // namespace morvantis::ledger
