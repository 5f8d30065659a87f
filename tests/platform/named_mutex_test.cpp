// The named mutex across processes: the other process is this test program started again as a
// mutex holder (see mutex_holder.h).
#include "platform/named_mutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/platform/mutex_holder.h"

extern char** environ;

namespace {

constexpr char kName[] = "NorvexTestMutex";

// Another process that takes the mutex and keeps it until it is stopped or killed.
class HolderProcess {
public:
    explicit HolderProcess(const char* name) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string flag = kMutexHolderFlag;
        std::string mutexName = name;
        char* argv[] = {program.data(), flag.data(), mutexName.data(), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        m_input = toChild[1];
        m_output = fromChild[0];
    }

    ~HolderProcess() {
        close(m_input);
        close(m_output);
        Wait();
    }

    // What the holder reported: "held" or "exists"; empty when it reported nothing.
    std::string Report() {
        std::string line;
        char character;
        while (read(m_output, &character, 1) == 1 && character != '\n') {
            line.push_back(character);
        }
        return line;
    }

    void Kill() {
        kill(m_pid, SIGKILL);
        Wait();
    }

private:
    void Wait() {
        if (m_pid > 0) {
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
};

// Each test gets a runtime folder of its own.
class NamedMutexTest : public testing::Test {
protected:
    void SetUp() override {
        std::string folder =
            (std::filesystem::temp_directory_path() / "norvex-mutex-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        m_folder = folder;
        Remember("XDG_RUNTIME_DIR", m_savedRuntime);
        Remember("TMPDIR", m_savedTemp);
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    }
    void TearDown() override {
        Restore("XDG_RUNTIME_DIR", m_savedRuntime);
        Restore("TMPDIR", m_savedTemp);
        std::filesystem::remove_all(m_folder);
    }

    std::string m_folder;

private:
    static void Remember(const char* variable, std::optional<std::string>& saved) {
        const char* value = std::getenv(variable);
        saved = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* variable, const std::optional<std::string>& saved) {
        if (saved) {
            setenv(variable, saved->c_str(), 1);
        } else {
            unsetenv(variable);
        }
    }

    std::optional<std::string> m_savedRuntime;
    std::optional<std::string> m_savedTemp;
};

TEST_F(NamedMutexTest, SecondProcessFindsItHeldUntilItIsClosed) {
    const HANDLE mutex = CreateMutex(nullptr, TRUE, kName);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(HolderProcess(kName).Report(), "exists");

    EXPECT_TRUE(CloseHandle(mutex));
    EXPECT_EQ(HolderProcess(kName).Report(), "held");
}

TEST_F(NamedMutexTest, HolderThatDiesReleasesIt) {
    HolderProcess holder(kName);
    ASSERT_EQ(holder.Report(), "held");
    const HANDLE second = CreateMutex(nullptr, TRUE, kName);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(CloseHandle(second));

    holder.Kill();
    const HANDLE third = CreateMutex(nullptr, TRUE, kName);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(third);
}

TEST_F(NamedMutexTest, SecondHandleInTheSameProcessFindsItHeld) {
    const HANDLE first = CreateMutex(nullptr, TRUE, kName);
    const HANDLE second = CreateMutex(nullptr, TRUE, kName);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(second);
    CloseHandle(first);
}

TEST_F(NamedMutexTest, NamesThatAreNotPlainFileNamesAreRefused) {
    for (const char* name : {"", ".", "..", "a/b", "/etc/passwd"}) {
        EXPECT_EQ(CreateMutex(nullptr, TRUE, name), nullptr) << name;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME) << name;
    }
    EXPECT_EQ(CreateMutex(nullptr, TRUE, nullptr), nullptr);
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST_F(NamedMutexTest, WithoutARuntimeFolderAPrivateOneUnderTheTempFolderIsUsed) {
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", m_folder.c_str(), 1);
    const HANDLE mutex = CreateMutex(nullptr, TRUE, kName);
    ASSERT_NE(mutex, nullptr);
    CloseHandle(mutex);
    const std::string folder = m_folder + "/norvexdb-" + std::to_string(getuid());
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    chmod(folder.c_str(), 0755);  // a folder others may enter is not used
    EXPECT_EQ(CreateMutex(nullptr, TRUE, kName), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
