// CEdit: an edit control of a dialog. Positions count characters from 0.
#pragma once

#include "platform/wnd.h"

class CEdit : public CWnd {
public:
    // Selects start to end (end -1: to the end of the text; start -1: nothing); the caret goes
    // to end.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    // Replaces the selection with text (CP1251), which sends EN_CHANGE; the caret ends after
    // the text.
    void ReplaceSel(const char* text, BOOL canUndo = FALSE);
    // How many characters a person may type in (0: no limit).
    void LimitText(int maxChars = 0);
};
