#include "tests/platform/broadcast_recorder.h"

BEGIN_MESSAGE_MAP(BroadcastRecorder, CWnd)
ON_REGISTERED_MESSAGE(g_taskbarCreated, OnTaskbarCreated)
ON_WM_SETTINGCHANGE()
ON_WM_ENDSESSION()
END_MESSAGE_MAP()
