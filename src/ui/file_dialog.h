#pragma once
// The file dialog: pick a data file to load, or name a segment file to save.
// At most one is open; opening it again replaces it.

namespace tarnwick {

// Called after the load dialog's OK: with the loaded file's name, or null
// when nothing was loaded.
using FileLoadReaction = void (*)(const char *loadedName);
// Opens the dialog in load mode; react hears what OK loaded.
void OpenLoadDialog(FileLoadReaction react);
// Opens the dialog in save mode: OK saves the marked segment.
void OpenSaveDialog();
// Reports each save that finished on the worker thread since the last call,
// as a save made at once is reported.
void ReportFinishedSaves();
// Destroys a dialog whose OK or Cancel closed it (called by the flight loop).
void DestroyClosingFileDialog();
// Destroys any open dialog (at stop).
void DestroyFileDialog();

}  // namespace tarnwick
