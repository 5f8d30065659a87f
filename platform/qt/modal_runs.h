// Modal runs: the event loops that wait for a person inside a handler (a dialog's DoModal, a
// message box), nested one in another, innermost last.
//
// When the session ends (SIGTERM, SIGINT, the desktop session's end) every run is ended at
// once without an answer, the innermost first, and no new one starts until the session-end
// watcher that ended them is gone: the program then unwinds from its handlers to its end
// without waiting for anyone. A run that is refused reports it at once (ModalRunsRefused):
// DoModal returns IDCANCEL without showing its window, a message box IDCANCEL without
// showing itself.
#pragma once

namespace platform {

class ModalRun {
public:
    ModalRun();           // the run begins: it is the innermost now
    virtual ~ModalRun();  // the run is over
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // Ends the run without an answer; its loop returns once the handlers above it have.
    virtual void EndUnanswered() = 0;
};

// Whether runs are refused now: the session has ended.
bool ModalRunsRefused();

// Ends every run, the innermost first, and refuses new ones until AllowModalRuns.
void EndModalRuns();
void AllowModalRuns();

}  // namespace platform
