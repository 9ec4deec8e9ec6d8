#pragma once
// The one way of telling the user about a problem.
#include "XPWidgetDefs.h"

namespace tarnwick {

extern const char *const ErrorTitle;  // "Tarnwick Plugin Error"

extern XPWidgetID MessageDialog;
extern XPWidgetID MessageDialogOKButton;
extern XPWidgetID MessageDialogCancelButton;
extern int MessageDialogClosing;

void ShowMessageDialog(const char *title, const char *line1, const char *line2);
XPWidgetID CreateMessageDialog(const char *title, const char *line1, const char *line2);
// Destroys a dialog whose handler marked it closing (called by the flight loop).
void DestroyClosingMessageDialog();
// Destroys any open dialog (at stop).
void DestroyMessageDialog();

}  // namespace tarnwick
