// Messages registered by name: every window of the process agrees on the number of a name.
#pragma once

#include "platform/types.h"

// The message number of name, the same for the same name (compared without regard to ASCII
// case) for the life of the process, from 0xC000 up; 0 for a null or empty name.
UINT RegisterWindowMessage(const char* name);
