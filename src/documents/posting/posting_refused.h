#pragma once
// Why the posting driver refused a posting or an unposting: nothing was
// written. The driver refuses NoDocument, AlreadyPosted and NotPosted from
// the stored state; the stock step's own refusals (stock::StockRefused) come
// through as the same reason with the same text and the same field.
#include <stdexcept>
#include <string>

#include "kinds/field_refusal.h"
#include "stock/stock_posting.h"

namespace morvantis::documents {

inline constexpr const char* kAlreadyPostedMessage = "该单据已入帐！";
inline constexpr const char* kNotPostedMessage = "该单据未入帐！";

class PostingRefused : public std::runtime_error, public kinds::NamesField {
public:
    enum class Reason {
        NoDocument,     // no header record of that number
        AlreadyPosted,  // post: the stored state is "已入帐"
        NotPosted,      // unpost: the stored state is not "已入帐"
        InvalidType,    // stock-in or stock-out of another document type
        NoWarehouse,    // a warehouse the kind's passes name is empty
        InvalidCost,    // a typed issue cost too large to be stored
    };
    PostingRefused(Reason reason, const std::string& message)
        : std::runtime_error(message), kinds::NamesField({}), reason_(reason) {}
    // The stock step's refusal, as the driver's.
    explicit PostingRefused(const stock::StockRefused& refused)
        : std::runtime_error(refused.what()),
          kinds::NamesField(refused.field_column()),
          reason_(reason_of(refused.reason())) {}
    Reason reason() const { return reason_; }

private:
    static Reason reason_of(stock::StockRefused::Reason reason) {
        switch (reason) {
            case stock::StockRefused::Reason::NoDocument: return Reason::NoDocument;
            case stock::StockRefused::Reason::InvalidType: return Reason::InvalidType;
            case stock::StockRefused::Reason::NoWarehouse: return Reason::NoWarehouse;
            case stock::StockRefused::Reason::InvalidCost: return Reason::InvalidCost;
        }
        return Reason::NoDocument;
    }
    Reason reason_;
};

}  // namespace morvantis::documents
