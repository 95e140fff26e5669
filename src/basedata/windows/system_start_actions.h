#pragma once
// The start and un-start buttons of the opening stock around the services of
// system_start.h: the flag read and the questions first, with no transaction
// open, then the service (which checks the flag again as it writes), then
// what it did told in a message.
#include "basedata/system_start.h"

namespace morvantis::basedata {

StartOutcome start_system(db::Connection& connection);
StartOutcome unstart_system(db::Connection& connection);

}  // namespace morvantis::basedata
