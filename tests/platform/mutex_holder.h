// The other process of the named-mutex tests: this test program started again with
// kMutexHolderFlag and a mutex name. It takes the mutex, prints "held" or "exists" and a
// newline on its standard output, then keeps the mutex until its standard input closes (or
// until it is killed).
#pragma once

inline constexpr char kMutexHolderFlag[] = "--hold-named-mutex";

int RunMutexHolder(const char* name);
