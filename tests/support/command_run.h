// Running a program of the project as a separate process, as a user's shell would, for the tests
// that drive norvexdb and the save loop from outside.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// What a command printed and how it ended (-1 when it did not end by itself).
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A file's bytes; empty when it cannot be read.
inline std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// argument as one word of a shell command line.
inline std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (const char c : argument) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// program and its arguments as a shell command line.
inline std::string CommandLine(const std::string& program,
                               const std::vector<std::string>& arguments) {
    std::string command = Quoted(program);
    for (const std::string& argument : arguments) {
        command += " " + Quoted(argument);
    }
    return command;
}

// Runs command through the shell, its standard output into outFile and its standard error into
// errFile, and reads both back (not outFile when it is a device such as /dev/full).
inline Outcome RunCommand(const std::string& command, const std::string& outFile,
                          const std::string& errFile) {
    const int status =
        std::system((command + " >" + Quoted(outFile) + " 2>" + Quoted(errFile)).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            outFile.rfind("/dev/", 0) == 0 ? std::string() : Contents(outFile), Contents(errFile)};
}

// Starts the save loop (tests/layout/save_loop_main.cpp) in folder (empty: the current one) with
// its arguments, and waits until it says it has the set open; its process, or -1 when it does
// not get there.
inline pid_t StartSaveLoop(const char* program, const std::string& folder,
                           const std::vector<std::string>& arguments = {}) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, ready[0]);
    if (!folder.empty()) {
        ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    std::vector<char*> argv = {const_cast<char*>(program)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool spawned = ::posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    char word[6] = {};
    const bool isReady = spawned && ::read(ready[0], word, sizeof word) == sizeof word;
    ::close(ready[0]);
    return isReady ? pid : -1;
}
