#pragma once
// The trade documents' account set (documents/trade_test_support.h) for the
// windows' tests: the login context of an operator holding every right, the
// window catalogue, the messages and the print output recorded.
#include "documents/trade_test_support.h"
#include "printing/print_output.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {

class TradeWindowFixture : public TradeAccountSet<WindowTest> {
protected:
    printing::ScopedRecordingPrintOutput print_output;
};

}  // namespace morvantis::testing
