#ifndef TARNWICK_SDK_XPWIDGETUTILS_H
#define TARNWICK_SDK_XPWIDGETUTILS_H
#include "XPWidgetDefs.h"

/* On a mouse down on a window that is not in front: raises it and returns inEatClick. */
WIDGET_API int XPUSelectIfNeeded(XPWidgetMessage inMessage, XPWidgetID inWidget, intptr_t inParam1, intptr_t inParam2,
                                 int inEatClick);

#endif
