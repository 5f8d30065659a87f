// The real executable: one copy per user session, and a copy ended from outside.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/named_mutex.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// Runs the editor in folder, on the offscreen platform, with runtime as the user's runtime
// folder (where the single-instance lock lives).
pid_t StartEditor(const TempDir& folder, const std::string& runtime) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (::chdir(folder.Path().c_str()) == 0) {
            ::execl(NORVEX_EDITOR_PATH, NORVEX_EDITOR_PATH, static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    return child;
}

// The child's exit status once it has ended within timeout, else nothing.
std::optional<int> WaitForExit(pid_t child, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

class SingleInstance : public testing::Test {
protected:
    SingleInstance() : m_previousRuntime(std::getenv("XDG_RUNTIME_DIR")) {
        ::setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
    }
    ~SingleInstance() override {
        if (m_previousRuntime != nullptr) {
            ::setenv("XDG_RUNTIME_DIR", m_previousRuntime, 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }

    TempDir m_runtime;
    TempDir m_folder;
    const char* m_previousRuntime;
};

TEST_F(SingleInstance, SecondCopyEndsAtOnce) {
    HANDLE held = CreateMutex(nullptr, TRUE, "RovuruMutext");
    ASSERT_NE(held, nullptr);
    ASSERT_NE(GetLastError(), ERROR_ALREADY_EXISTS);

    const pid_t second = StartEditor(m_folder, m_runtime.Path().string());
    EXPECT_EQ(WaitForExit(second, 10s), std::optional<int>(0));
    CloseHandle(held);
}

TEST_F(SingleInstance, CopyRunsOnceTheLockIsFreeAndEndsOnTerminate) {
    const pid_t editor = StartEditor(m_folder, m_runtime.Path().string());
    EXPECT_EQ(WaitForExit(editor, 1500ms), std::nullopt) << "the first copy keeps running";

    HANDLE probe = CreateMutex(nullptr, TRUE, "RovuruMutext");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(probe);

    ::kill(editor, SIGTERM);
    EXPECT_EQ(WaitForExit(editor, 10s), std::optional<int>(0));
}

}  // namespace
