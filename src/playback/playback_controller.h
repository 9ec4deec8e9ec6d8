#pragma once
// The transport: playback position and mode, the control window's presses,
// and the advance on each flight-loop call.
#include <cstdint>

#include "XPWidgetDefs.h"

namespace tarnwick {

extern int CurrentPoint;
extern int CurrentRecord;
extern int SegmentStart;
extern int SegmentEnd;
extern int Running;
extern unsigned char Forward;
extern int SingleStep;

void PlaybackTick();
int ControlWindowHandler(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);
void GotoDataPoint();
void MarkSegmentStart();
void MarkSegmentEnd();

// A field's integer: leading blanks, optional sign, digits; no digits gives 0,
// beyond 32 bits the limit. Texts of 80 bytes or more are read from their
// first 79 bytes.
int ReadFieldInteger(XPWidgetID field);
// The integer at the start of text, by the same rules.
int ParseFieldInteger(const char *text);

}  // namespace tarnwick
