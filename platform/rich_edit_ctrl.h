// CRichEditCtrl: a rich edit control of a dialog, single-line or multi-line (ES_MULTILINE in
// the template), holding plain text in the font it is given (SetFont). Its operations are
// those of an edit.
#pragma once

#include "platform/edit.h"

class CRichEditCtrl : public CEdit {};
