// The program's dialog templates: the main window (IDD_EDITOR_DIALOG), the Twins window
// (IDD_TWINS_DIALOG) and the first-start dialog (IDD_FIRST_START), with their controls in tab
// order.
#pragma once

#include "res/dialog_template.h"

namespace res {

// The template with the given id, or null for an id that names no template. The template and
// everything it points to are static data that live as long as the program.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace res
