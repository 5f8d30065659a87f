// MessageBeep: the system's sound for a kind of message (MB_OK, MB_ICONHAND,
// MB_ICONEXCLAMATION, ...). The desktop has one sound for all; a test's SoundService (see
// test_seams.h) records which was asked for instead.
#pragma once

#include "platform/types.h"

BOOL MessageBeep(UINT type);

class SoundService {
public:
    virtual ~SoundService() = default;
    virtual void Beep(UINT type) = 0;

    static SoundService& Current();
    // Puts service in place of the one in use (null: the desktop's) and returns that one.
    static SoundService* Replace(SoundService* service);
};
