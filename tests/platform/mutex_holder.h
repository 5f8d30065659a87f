// The other process of the named-mutex tests: this test program started again with
// kMutexHolderFlag and a mutex name. It takes the mutex, prints "held" or "exists" and a
// newline on its standard output, then waits until its standard input closes (or it is
// killed) without releasing the mutex.
#pragma once

inline constexpr char kMutexHolderFlag[] = "--hold-named-mutex";

int RunMutexHolder(const char* name);
