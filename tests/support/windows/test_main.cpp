// Every test runs headless with an application object, so windows can be
// built and the scripted message service answers instead of dialogs.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/ui/keyboard_rules.h"
#include "support/child_process.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The windows answer the keys as in the programs.
    morvantis::ui::KeyboardRules keyboard;
    // A test's second process runs its routine and ends here.
    morvantis::testing::run_child_routine_if_asked(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // What the tests' windows and Qt itself left for deletion goes before
    // the program ends, so the leak check sees only what is really lost.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
