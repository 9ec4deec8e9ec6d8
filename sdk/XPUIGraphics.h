/*
 * Draws window backgrounds and value tracks, and reports how a track is divided without drawing
 * it. XPGetTrackMetrics takes the same rectangle, range, value and style as XPDrawTrack, so
 * passing both the same numbers gives the part sizes that belong to the drawn track.
 */
#ifndef TARNWICK_SDK_XPUIGRAPHICS_H
#define TARNWICK_SDK_XPUIGRAPHICS_H
#include "XPWidgetDefs.h"

typedef int XPWindowStyle;
/* The numbering skips 3, so a style cannot serve as a dense table index. */
enum { xpWindow_Help = 0, xpWindow_MainWindow = 1, xpWindow_SubWindow = 2, xpWindow_Screen = 4, xpWindow_ListView = 5 };

typedef int XPTrackStyle;
enum { xpTrack_ScrollBar = 0, xpTrack_Slider = 1, xpTrack_Progress = 2 };

/* The drawing calls take (x1, y1, x2, y2) = (left, bottom, right, top). */
WIDGET_API void XPDrawWindow(int inX1, int inY1, int inX2, int inY2, XPWindowStyle inStyle);
WIDGET_API void XPDrawTrack(int inX1, int inY1, int inX2, int inY2, int inMin, int inMax, int inValue,
                            XPTrackStyle inTrackStyle, int inLit);
WIDGET_API void XPGetTrackMetrics(int inX1, int inY1, int inX2, int inY2, int inMin, int inMax, int inValue,
                                  XPTrackStyle inTrackStyle, int *outIsVertical, int *outDownBtnSize,
                                  int *outDownPageSize, int *outThumbSize, int *outUpPageSize, int *outUpBtnSize);

#endif
