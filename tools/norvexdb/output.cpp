#include "tools/norvexdb/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "codepage/cp1251.h"
#include "layout/db_layout.h"

namespace {

// Progress appears once the work has taken this long, and is redrawn at most this often.
constexpr auto kProgressDelay = std::chrono::milliseconds(500);
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// The progress that lives now, if any.
Progress* g_pProgress = nullptr;

void HideProgress() {
    if (g_pProgress != nullptr) {
        g_pProgress->Hide();
    }
}

}  // namespace

int Fail(const std::string& what, const std::string& reason) {
    HideProgress();
    std::fprintf(stderr, "norvexdb: %s: %s\n", what.c_str(), reason.c_str());
    return kExitFailure;
}

int Fail(const layout::ReadFailure& failure) {
    return Fail(failure.file, failure.reason);
}

void Note(const std::string& note) {
    HideProgress();
    std::fprintf(stderr, "norvexdb: %s\n", note.c_str());
}

void AddJsonFlag(CLI::App& command, bool& json) {
    command.add_flag("--json", json, "Print one JSON document instead of text");
}

void PrintJson(const nlohmann::json& document) {
    std::cout << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

std::string Utf8(std::string_view cp1251) {
    return cp1251::ToUtf8(cp1251);
}

std::string IsoTime(uint32_t stamp) {
    const layout::DateTime t = layout::DecodeTimestamp(stamp);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

bool IsTerminal(int fd) {
    return ::isatty(fd) == 1;
}

Progress::Progress(std::string what)
    : m_strWhat(std::move(what)),
      m_bTerminal(IsTerminal(STDERR_FILENO)),
      m_start(std::chrono::steady_clock::now()),
      m_last(m_start) {
    g_pProgress = this;
}

Progress::~Progress() {
    Hide();
    g_pProgress = nullptr;
}

void Progress::Hide() {
    if (m_bShown) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        m_bShown = false;
    }
}

void Progress::Show(double fraction) {
    if (!m_bTerminal) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - m_start < kProgressDelay || now - m_last < kProgressInterval) {
        return;
    }
    m_last = now;
    m_bShown = true;
    std::fprintf(stderr, "\r%s %3d%%", m_strWhat.c_str(), static_cast<int>(fraction * 100));
    std::fflush(stderr);
}
