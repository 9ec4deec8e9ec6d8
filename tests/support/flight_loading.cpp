/*
 * Drives the file dialogs from the opening button to OK, for loading and for saving alike. Both
 * public loaders share one sequence and differ in the dialog title they look for. A save that asks
 * before replacing a file leaves its dialog open, and the last function picks that dialog up again
 * by title.
 */
#include "support/flight_loading.h"

#include <XPStandardWidgets.h>

namespace tarnwick::test {

namespace {

// Does not check that the dialog closed, because a save may rightly keep it open to ask about
// replacing a file.
void NameAndConfirm(XPWidgetID openingButton, const char *title, const std::string &name) {
    ASSERT_NE(openingButton, nullptr);
    DismissMessage();
    simhost::Click(openingButton);
    XPWidgetID dialog = simhost::FindWindow(title);
    ASSERT_NE(dialog, nullptr) << title;
    XPWidgetID field = simhost::FindWidget(xpWidgetClass_TextField, nullptr, dialog);
    ASSERT_NE(field, nullptr);
    simhost::TypeInto(field, name);
    simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " OK", dialog));
    simhost::AdvanceTime(1.0);
}

}  // namespace

void LoadFlightThroughDialog(PluginTest &, XPWidgetID openFileButton, const std::string &name) {
    NameAndConfirm(openFileButton, "Load Flight Data File", name);
}

void SaveSegmentThroughDialog(PluginTest &, XPWidgetID saveSegmentButton, const std::string &name) {
    NameAndConfirm(saveSegmentButton, "Save Flight Data Segment File", name);
}

void ConfirmReplaceInSaveDialog() {
    XPWidgetID dialog = simhost::FindWindow("Save Flight Data Segment File");
    ASSERT_NE(dialog, nullptr) << "the save dialog stays open while it asks";
    // The name is not typed again: the field still holds what the first attempt entered.
    simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " OK", dialog));
    simhost::AdvanceTime(1.0);
}

}  // namespace tarnwick::test
