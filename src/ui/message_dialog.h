#pragma once
// The one way of telling the user about a problem.
#include "XPWidgetDefs.h"

namespace tarnwick {

extern const char *const ErrorTitle;  // the product name and " Plugin Error"

extern XPWidgetID MessageDialog;
extern XPWidgetID MessageDialogOKButton;
extern XPWidgetID MessageDialogCancelButton;
extern int MessageDialogClosing;

void ShowMessageDialog(const char *title, const char *line1, const char *line2);
// "No Data File Loaded" / "Please Load a Data File".
void ShowNoDataFileMessage();
// Reports an exception stopped before it reached the host.
void ShowFault(const char *what);
XPWidgetID CreateMessageDialog(const char *title, const char *line1, const char *line2);
// Destroys a dialog whose handler marked it closing (called by the flight loop).
void DestroyClosingMessageDialog();
// Destroys any open dialog (at stop).
void DestroyMessageDialog();

}  // namespace tarnwick
