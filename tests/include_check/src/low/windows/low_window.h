#pragma once
// A window library of the lower layer's `windows` folder, on the lower layer.
#include "../low.h"
