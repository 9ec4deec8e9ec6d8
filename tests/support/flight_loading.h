#pragma once
// Loading and saving flight files the way a user does: through the control
// window's Open File and Save Segment buttons and the file dialog.
#include <string>

#include "support/plugin_fixture.h"

namespace tarnwick::test {

// Run must have been picked. Dismisses a shown message (it covers the
// control window's top rows), then types the name into the dialog, presses OK and
// lets the flight loop close the dialog.
void LoadFlightThroughDialog(PluginTest &test, XPWidgetID openFileButton, const std::string &name);
void SaveSegmentThroughDialog(PluginTest &test, XPWidgetID saveSegmentButton, const std::string &name);
// Presses OK once more in a save dialog that stayed open to ask before
// replacing a file, and lets the flight loop close it.
void ConfirmReplaceInSaveDialog();
}  // namespace tarnwick::test
