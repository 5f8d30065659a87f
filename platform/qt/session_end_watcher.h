// SessionEndWatcher: ends the session of the layer's windows when the process is asked to
// stop from outside: on SIGTERM or SIGINT, or when the desktop session ends (the session
// manager's request to save). Then every modal run is ended unanswered and new ones are
// refused (see modal_runs.h), and WM_ENDSESSION with TRUE goes to every top-level window,
// whose controls are all still there; the runs unwind once the windows have handled it. So the
// program's modal loops return one after the other, every open message box returning
// IDCANCEL, and the program ends as after its last window closed.
//
// That happens once. A signal that comes while the windows handle it is swallowed; once they
// have, SIGTERM and SIGINT get back their previous actions, so a further one ends the process
// the system's way.
//
// The signal handler only writes a byte to a pipe, which the event loop reads; so the windows
// hear of a signal between two events, never inside a handler. A signal ignored when the
// watcher was made stays ignored.
//
// At most one watcher exists at a time, on the main thread; destroying it gives the signals
// back their previous actions and allows modal runs again.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <memory>

namespace platform {

class SessionEndWatcher final : public QObject {
public:
    SessionEndWatcher();
    ~SessionEndWatcher() override;

private:
    void CatchSignal(int number, struct sigaction& previous);
    void RestoreSignals();
    void OnSignalPipe();
    void EndSession();

    int m_pipe[2] = {-1, -1};  // read end, write end
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousInt {};
    bool m_bCaught = false;
    bool m_bEnded = false;
};

}  // namespace platform
