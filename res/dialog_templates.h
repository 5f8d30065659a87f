// The program's two dialog templates: the main window (IDD_EDITOR_DIALOG) and the Twins
// window (IDD_TWINS_DIALOG), with their controls in tab order.
#pragma once

#include "res/dialog_template.h"

namespace res {

// The template with the given id, or null for an id that names no template. The template and
// everything it points to are static data that live as long as the program.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace res
