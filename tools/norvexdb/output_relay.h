// OutputRelay: standard output through a pipe of the program's own, so that a failure to write
// it is told with its reason.
//
// The C library remembers that a write to standard output failed, but not why, and a failure in
// the middle of a long output is long forgotten when the program ends. While a relay runs, file
// descriptor 1 is the writing end of a pipe; a thread copies what comes through to the real
// standard output and keeps the error of the first write that fails, draining the rest so that
// the command still runs to its end. A reader that quits (a pager) ends the program with
// SIGPIPE, as it ends any program that writes into a pipe. On a terminal there is no relay:
// nothing is lost there that a pipe would tell.
#pragma once

#include <thread>

class OutputRelay {
public:
    // Starts the relay unless standard output is a terminal (or no pipe can be made).
    OutputRelay();
    ~OutputRelay();
    OutputRelay(const OutputRelay&) = delete;
    OutputRelay& operator=(const OutputRelay&) = delete;

    // Flushes the program's output through the relay, puts standard output back and returns the
    // error of the first write that failed (0: none, or no relay).
    int Finish();

private:
    void Copy(int from);

    int m_hOutput = -1;  // the real standard output, while the relay runs
    int m_nError = 0;
    std::thread m_thread;
};
