#include "platform/qt/session_end_watcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <cerrno>

#include "platform/messages.h"
#include "platform/qt/broadcast.h"
#include "platform/qt/modal_runs.h"

namespace platform {
namespace {

// The write end of the watcher's pipe, for the signal handler; -1 without a watcher.
volatile sig_atomic_t g_signalPipe = -1;

void OnStopSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signalPipe, &byte, 1);
    errno = savedErrno;
}

}  // namespace

SessionEndWatcher::SessionEndWatcher() {
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { EndSession(); });
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    g_signalPipe = m_pipe[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SessionEndWatcher::OnSignalPipe);
    CatchSignal(SIGTERM, m_previousTerm);
    CatchSignal(SIGINT, m_previousInt);
    m_bCaught = true;
}

SessionEndWatcher::~SessionEndWatcher() {
    RestoreSignals();
    if (m_bEnded) {
        AllowModalRuns();
    }
    g_signalPipe = -1;
    m_notifier.reset();
    for (int end : m_pipe) {
        if (end >= 0) {
            close(end);
        }
    }
}

void SessionEndWatcher::CatchSignal(int number, struct sigaction& previous) {
    sigaction(number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

void SessionEndWatcher::RestoreSignals() {
    if (!m_bCaught) {
        return;
    }
    sigaction(SIGTERM, &m_previousTerm, nullptr);
    sigaction(SIGINT, &m_previousInt, nullptr);
    m_bCaught = false;
}

void SessionEndWatcher::OnSignalPipe() {
    char bytes[64];
    while (read(m_pipe[0], bytes, sizeof bytes) > 0) {
    }
    EndSession();
}

void SessionEndWatcher::EndSession() {
    if (m_bEnded) {
        return;
    }
    m_bEnded = true;
    // Every modal run (the main window's, a dialog's over it, a message box) is told to end
    // before the windows hear of the end; they unwind once the windows have handled it, so
    // that each window still has its controls and their contents while it does.
    EndModalRuns();
    SendToTopLevelWindows(WM_ENDSESSION, TRUE, 0);
    RestoreSignals();
}

}  // namespace platform
