#pragma once
// An engine file reaching for widgets: what the check refuses.
#include <QWidget>
#include "ui/messages.h"
