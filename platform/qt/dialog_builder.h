// Builds a dialog's window from its template: the top-level widget with the template's
// caption, font, size and style, and every control at its place, converted from dialog units.
#pragma once

#include <QWidget>

#include "res/dialog_template.h"

namespace platform {

// A new hidden window without owner; the caller owns it.
QWidget* BuildDialogWindow(const res::DialogTemplate& dialogTemplate);

}  // namespace platform
