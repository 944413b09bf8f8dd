/*
 * Checks that CCloseSignals turns SIGTERM and SIGINT into a single CloseRequested signal delivered
 * through the Qt event loop. It also checks that it puts back the handlers it found when
 * destroyed, and that of two live instances only the first takes the signals.
 */
#include "app/platform/close_signals.h"
#include "app_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

namespace {

// Reads the installed handler without changing it: sigaction with a null new action only fills in
// the current one.
sighandler_t CurrentHandler(int signal) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(CloseSignals, TerminationAndInterruptAskTheEventLoopToClose) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Saved so the check after the inner block can prove the destructor restored this exact
        // handler, whatever it was.
        const sighandler_t before = CurrentHandler(signal);
        {
            CCloseSignals closeSignals;
            ASSERT_TRUE(closeSignals.IsActive());
            QSignalSpy closeRequests(&closeSignals, &CCloseSignals::CloseRequested);
            ASSERT_EQ(std::raise(signal), 0);
            ASSERT_EQ(std::raise(signal), 0);
            // wait runs the event loop for up to 1000 ms, so the raised signals reach the spy only
            // once the loop turns.
            EXPECT_TRUE(closeRequests.wait(1000));
            // Two signals before the loop came round ask once.
            QTest::qWait(20);
            EXPECT_EQ(closeRequests.count(), 1);
        }
        // Checked after the closing brace, so the destructor has already run.
        EXPECT_EQ(CurrentHandler(signal), before);
    }
}

TEST(CloseSignals, OnlyOneInstanceTakesTheSignals) {
    CCloseSignals first;
    CCloseSignals second;
    EXPECT_TRUE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
}

} // namespace
