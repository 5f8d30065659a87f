#include "tests/platform/mutex_holder.h"

#include <unistd.h>

#include <cstdio>

#include "platform/named_mutex.h"

int RunMutexHolder(const char* name) {
    const HANDLE mutex = CreateMutex(nullptr, TRUE, name);
    const bool held = mutex != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
    std::printf("%s\n", held ? "held" : "exists");
    std::fflush(stdout);
    char ignored;
    while (read(STDIN_FILENO, &ignored, 1) > 0) {
    }
    if (mutex != nullptr) {
        CloseHandle(mutex);
    }
    return 0;
}
