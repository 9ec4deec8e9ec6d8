#pragma once
// The file dialog: pick a data file to load, or name a segment file to save.
#include "XPWidgetDefs.h"

namespace tarnwick {

extern XPWidgetID FileDialog, FileListBox, FileNameField, FileDialogOKButton, FileDialogCancelButton;
extern int FileDialogMode;
extern int FileDialogClosing;

// Called after the load dialog's OK: with the loaded file's name, or null
// when nothing was loaded.
using FileLoadReaction = void (*)(const char *loadedName);
void OpenLoadDialog(FileLoadReaction react);
void OpenSaveDialog();
void CreateFileDialog(const char *title, int nameFieldEnabled, int left, int top, int width, int height);
void ListFiles(const char *directory);
void AddFileToList(const char *name);
int FileDialogHandler(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);
// Destroys a dialog whose handler marked it closing (called by the flight loop).
void DestroyClosingFileDialog();
// Destroys any open dialog (at stop).
void DestroyFileDialog();

}  // namespace tarnwick
