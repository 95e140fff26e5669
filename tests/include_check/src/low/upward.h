#pragma once
// A lower layer reaching up: what the check refuses.
#include "high/high.h"
