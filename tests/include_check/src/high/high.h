#pragma once
// A higher layer, on the lower one.
#include "low/low.h"
