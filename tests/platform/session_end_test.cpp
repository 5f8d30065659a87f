// The end of the session from outside: SIGTERM and SIGINT become WM_ENDSESSION, once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <csignal>

#include "platform/qt/session_end_watcher.h"
#include "tests/platform/broadcast_recorder.h"

namespace {

using Heard = BroadcastRecorder::Heard;

TEST(SessionEndTest, SigtermEndsTheSessionOnceAndSignalsMeanwhileAreSwallowed) {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    BroadcastRecorder window;
    ASSERT_TRUE(window.Create());
    platform::SessionEndWatcher watcher;
    window.onEndSession = [] {
        std::raise(SIGTERM);
        std::raise(SIGINT);
        QCoreApplication::processEvents();
    };

    std::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.heard.empty(); }));
    QCoreApplication::processEvents();

    EXPECT_EQ(window.heard, (std::vector<Heard>{{WM_ENDSESSION, TRUE}}));
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "a further SIGTERM ends the process";
}

}  // namespace
