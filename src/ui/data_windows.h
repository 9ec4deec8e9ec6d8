#pragma once
// The Flight Data and Engine Data windows: the values of the record at the
// playback position, one labelled row each.

namespace tarnwick {

// Builds both windows, hidden.
void CreateDataWindows();
// Destroys both windows with their rows.
void DestroyDataWindows();
// Shows the record at the playback position in every row, shown or hidden.
void RefreshDataWindows();
// Shows a hidden window, hides a shown one.
void ToggleFlightData();
void ToggleEngineData();
// Hides both windows and forgets that the user had them shown.
void HideDataWindows();

}  // namespace tarnwick
