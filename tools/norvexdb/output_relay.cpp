#include "tools/norvexdb/output_relay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

OutputRelay::OutputRelay() {
    int ends[2];
    if (::isatty(STDOUT_FILENO) == 1 || ::pipe2(ends, O_CLOEXEC) != 0) {
        return;
    }
    m_hOutput = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (m_hOutput < 0 || ::dup2(ends[1], STDOUT_FILENO) < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        if (m_hOutput >= 0) {
            ::close(m_hOutput);
            m_hOutput = -1;
        }
        return;
    }
    ::close(ends[1]);
    m_thread = std::thread(&OutputRelay::Copy, this, ends[0]);
}

OutputRelay::~OutputRelay() {
    Finish();
}

void OutputRelay::Copy(int from) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0 || (got < 0 && errno != EINTR)) {
            break;
        }
        for (ssize_t done = 0; got > 0 && done < got && m_nError == 0;) {
            const ssize_t put = ::write(m_hOutput, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno != EINTR) {
                m_nError = errno;
            }
            done += put > 0 ? put : 0;
        }
    }
    ::close(from);
}

int OutputRelay::Finish() {
    if (m_hOutput < 0) {
        return 0;
    }
    std::cout.flush();
    std::fflush(stdout);
    // Standard output back to the real one: the pipe's last writer goes, and the relay ends.
    ::dup2(m_hOutput, STDOUT_FILENO);
    m_thread.join();
    ::close(m_hOutput);
    m_hOutput = -1;
    return m_nError;
}
