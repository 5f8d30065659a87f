// The named mutex: one holder per name in a user's session. It is an advisory lock (flock) on
// the file <name>.lock in the user's runtime folder: $XDG_RUNTIME_DIR, else a folder
// norvexdb-<uid> of mode 0700 in the temporary folder ($TMPDIR or the system's). The system
// releases it when the holding process ends, however it ends.
//
// CreateMutex always hands back a handle when the lock file can be opened. GetLastError then
// says ERROR_ALREADY_EXISTS (183) when another handle, of this or another process, holds the
// name; that handle does not hold it. The handle is released with CloseHandle.
#pragma once

#include "platform/constants.h"
#include "platform/types.h"

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t(0));

// securityAttributes and initialOwner are accepted (a successful call always holds the
// name). Returns null for a name that is not a plain file name (empty, ".", ".." or with a
// '/'; GetLastError ERROR_INVALID_NAME) or when the runtime folder or the file cannot be used
// (ERROR_ACCESS_DENIED).
HANDLE CreateMutex(void* securityAttributes, BOOL initialOwner, const char* name);
// Releases a handle from CreateMutex. FALSE for null or INVALID_HANDLE_VALUE.
BOOL CloseHandle(HANDLE handle);
// The error of the last CreateMutex or CloseHandle of this thread; ERROR_SUCCESS for none.
DWORD GetLastError();
