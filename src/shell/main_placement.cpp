/*
 * Reads and writes the frame's geometry as four independent text values in one settings group, so
 * that one unreadable value falls back alone while the others are still used.
 */
#include "shell/main_placement.h"

#include <QSettings>

namespace morvantis::shell {

namespace main_placement_detail {

double read_twips(QSettings& settings, const char* key, double fallback) {
    const QVariant value = settings.value(key);
    if (!value.isValid()) return fallback;
    bool ok = false;
    // Going through text accepts a value stored as a number as well as one stored as text; empty
    // or non-numeric text fails here and gives the fallback.
    const float number = value.toString().trimmed().toFloat(&ok);
    return ok ? number : fallback;
}

}  // namespace main_placement_detail

MainPlacement read_main_placement(QSettings& settings) {
    using main_placement_detail::read_twips;
    MainPlacement p;
    settings.beginGroup("Settings");
    p.left = read_twips(settings, "MainLeft", 1000);
    p.top = read_twips(settings, "MainTop", 1000);
    p.width = read_twips(settings, "MainWidth", 6500);
    p.height = read_twips(settings, "MainHeight", 6500);
    // One present key is enough, even when its text is not a number and the default was taken for
    // it.
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        if (settings.contains(key)) p.stored = true;
    settings.endGroup();
    return p;
}

void write_main_placement(QSettings& settings, const MainPlacement& placement) {
    settings.beginGroup("Settings");
    settings.setValue("MainLeft", QString::number(placement.left));
    settings.setValue("MainTop", QString::number(placement.top));
    settings.setValue("MainWidth", QString::number(placement.width));
    settings.setValue("MainHeight", QString::number(placement.height));
    settings.endGroup();
    settings.sync();
}

}  // namespace morvantis::shell
