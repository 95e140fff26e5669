#pragma once
// A lower layer reaching its window folder and the higher layer by paths
// relative to itself: what the check refuses as it refuses any other path.
#include "windows/low_window.h"
#include "../high/high.h"
