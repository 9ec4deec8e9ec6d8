#pragma once
// The Flight Data and Engine Data windows.
#include "XPWidgetDefs.h"

namespace tarnwick {

constexpr int FlightRowCount = 35;
constexpr int EngineRowCount = 10;
constexpr int EngineColumnCount = 4;

extern XPWidgetID FlightDataWindow, FlightDataSubWindow, EngineDataWindow, EngineDataSubWindow;
extern XPWidgetID FlightLabelCaptions[FlightRowCount];
extern XPWidgetID FlightValueFields[FlightRowCount];
extern XPWidgetID EngineLabelCaptions[EngineColumnCount][EngineRowCount];
extern XPWidgetID EngineValueFields[EngineColumnCount][EngineRowCount];
// 1 while the user has the window shown.
extern unsigned char FlightDataVisible;
extern unsigned char EngineDataVisible;

void CreateFlightDataWindow(int left, int top, int width, int height);
void CreateEngineDataWindow(int left, int top, int width, int height);
void RefreshDataWindows();
int DataWindowHandler(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);

// Shows a hidden window, hides a shown one.
void ToggleFlightData();
void ToggleEngineData();
// Hides both windows and forgets that the user had them shown.
void HideDataWindows();

}  // namespace tarnwick
