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

void CreateFlightDataWindow(int left, int top, int width, int height);
void CreateEngineDataWindow(int left, int top, int width, int height);
void RefreshDataWindows();
int DataWindowHandler(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);

// The "%f" text of value into out (size bytes, at least 2); never overflows.
void FormatValue(double value, char *out, int size);

}  // namespace tarnwick
