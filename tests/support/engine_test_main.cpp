// The engine's tests run without a window: a core application object only,
// so that the program they make links no widgets library.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/child_process.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A test's second process runs its routine and ends here.
    morvantis::testing::run_child_routine_if_asked(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // What Qt left for deletion goes before the program ends, so the leak
    // check sees only what is really lost.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
