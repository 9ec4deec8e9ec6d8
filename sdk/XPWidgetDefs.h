/*
 * Gives the widget headers their shared handle, numbers, structs and callback type. A widget
 * learns of events as messages: the number says what happened, the two intptr_t parameters carry
 * its data, directly or as a pointer, and the callback's result says whether the message was
 * handled.
 */
#ifndef TARNWICK_SDK_XPWIDGETDEFS_H
#define TARNWICK_SDK_XPWIDGETDEFS_H
#include "XPLMDefs.h"

#if defined(_WIN32) && defined(XPLM_DEFINING_API)
/* The side that implements the calls defines XPLM_DEFINING_API and exports them; a plug-in leaves
   it undefined and imports them. */
#define WIDGET_API XPLM_EXTERN_C __declspec(dllexport)
#elif defined(_WIN32)
#define WIDGET_API XPLM_EXTERN_C __declspec(dllimport)
#else
#define WIDGET_API XPLM_EXTERN_C __attribute__((visibility("default")))
#endif

typedef void *XPWidgetID;

typedef int XPWidgetPropertyID;
enum {
    xpProperty_Refcon = 0,
    xpProperty_Dragging = 1,
    xpProperty_DragXOff = 2,
    xpProperty_DragYOff = 3,
    xpProperty_Hilited = 4,
    xpProperty_Object = 5,
    xpProperty_Clip = 6,
    xpProperty_Enabled = 7,
    /* A plug-in numbers its own properties from here up, so that they cannot collide with the
       library's. */
    xpProperty_UserStart = 10000
};

typedef struct {
    int x;
    int y;
    int button; /* 0 is the left button */
    int delta;  /* wheel only */
} XPMouseState_t;

typedef struct {
    char key;
    XPLMKeyFlags flags;
    char vkey;
} XPKeyState_t;

typedef struct {
    int left;
    int top;
    int right;
    int bottom;
} XPWidgetGeometryChange_t;

typedef int XPDispatchMode;
/* With xpMode_UpChain a message that a widget does not handle goes on to its parent, so returning
   1 from a callback also ends the climb. */
enum { xpMode_Direct = 0, xpMode_UpChain = 1, xpMode_Recursive = 2, xpMode_DirectAllCallbacks = 3, xpMode_Once = 4 };

typedef int XPWidgetClass;
#define xpWidgetClass_None 0

typedef int XPWidgetMessage;
enum {
    xpMsg_None = 0,
    xpMsg_Create = 1,
    xpMsg_Destroy = 2,
    xpMsg_Paint = 3,
    xpMsg_Draw = 4,
    xpMsg_KeyPress = 5,
    xpMsg_KeyTakeFocus = 6,
    xpMsg_KeyLoseFocus = 7,
    xpMsg_MouseDown = 8,
    xpMsg_MouseDrag = 9,
    xpMsg_MouseUp = 10,
    xpMsg_Reshape = 11,
    xpMsg_ExposedChanged = 12,
    xpMsg_AcceptChild = 13,
    xpMsg_LoseChild = 14,
    xpMsg_AcceptParent = 15,
    xpMsg_Shown = 16,
    xpMsg_Hidden = 17,
    xpMsg_DescriptorChanged = 18,
    xpMsg_PropertyChanged = 19,
    xpMsg_MouseWheel = 20,
    xpMsg_CursorAdjust = 21,
    xpMsg_UserStart = 10000
};

/* Returns 1 when the message was handled, 0 to let the host go on. */
typedef int (*XPWidgetFunc_t)(XPWidgetMessage inMessage, XPWidgetID inWidget, intptr_t inParam1, intptr_t inParam2);

#endif
