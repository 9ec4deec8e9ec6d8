#pragma once
// Picking the flight in the plug-in's file dialog as a user does: a click on
// the list row that shows it (the list draws each name cut to its width, so
// a row shows the start of the name), or, where no single row can be told
// for it, the name typed into the dialog's name field.
#include <string>

#include "simhost/driver.h"

namespace tarnwick::play {

// Puts `name` into the dialog's name field by one of the two ways; throws
// WindowError when neither works.
void PickInFileDialog(XPWidgetID dialog, const std::string &name);

}  // namespace tarnwick::play
