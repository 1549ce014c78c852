// SIGTERM and SIGHUP come into the event loop through the pipe: the loop
// hears of the first one, later ones change nothing, and the handlers that
// were there before come back at the end.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

#include "frame_app.h"
#include "ui/end_signals.h"

namespace {

volatile sig_atomic_t beforeHandlerRan = 0;
void BeforeHandler(int) { beforeHandlerRan = 1; }

// Runs the event loop until `done` or two seconds have passed.
template <class Done>
bool LoopUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct EndSignalCase {
    int first = 0;
    int second = 0;
};

TEST(EndSignals, TheLoopHearsOfTheFirstSignalAndTheEarlierHandlersComeBack) {
    frametest::EnsureApp();
    for (const EndSignalCase& c : {EndSignalCase{SIGTERM, SIGHUP}, EndSignalCase{SIGHUP, SIGTERM}}) {
        SCOPED_TRACE(c.first);
        struct sigaction before {};
        before.sa_handler = BeforeHandler;
        sigemptyset(&before.sa_mask);
        struct sigaction oldTerm {
        }, oldHup{};
        ASSERT_EQ(sigaction(SIGTERM, &before, &oldTerm), 0);
        ASSERT_EQ(sigaction(SIGHUP, &before, &oldHup), 0);
        beforeHandlerRan = 0;
        std::vector<int> heard;
        {
            qlm::CEndSignals endSignals([&heard](int signal) { heard.push_back(signal); });
            ASSERT_TRUE(endSignals.Installed());
            EXPECT_EQ(endSignals.Received(), 0);
            ASSERT_EQ(raise(c.first), 0);  // the process goes on: the handler only writes
            EXPECT_TRUE(LoopUntil([&] { return !heard.empty(); }));
            ASSERT_EQ(raise(c.second), 0);
            LoopUntil([] { return false; });
            EXPECT_EQ(heard, std::vector<int>{c.first});
            EXPECT_EQ(endSignals.Received(), c.first);
            EXPECT_EQ(beforeHandlerRan, 0);
        }
        ASSERT_EQ(raise(SIGTERM), 0);
        EXPECT_EQ(beforeHandlerRan, 1) << "the handler from before is back";
        sigaction(SIGTERM, &oldTerm, nullptr);
        sigaction(SIGHUP, &oldHup, nullptr);
    }
}

}  // namespace
