// A small plug-in for the host's own tests: it logs every entry point, menu
// pick, flight-loop call and widget message of interest into the host's debug
// log, one line each, so a test sees what the host did to it.
#include <XPLMDataAccess.h>
#include <XPLMMenus.h>
#include <XPLMProcessing.h>
#include <XPLMUtilities.h>
#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <cstdio>
#include <cstring>

namespace {

// Null while there is no window. It keeps the menu from building a second one and tells the stop
// entry point whether there is one to destroy.
XPWidgetID ProbeWindow = nullptr;
// Seconds the flight loop returns for its next call; 0 makes it stop.
int NextLoopInterval = 0;

// Writes one newline-terminated line. The format may use up to two %ld; printf ignores arguments
// the format does not use.
void Log(const char *format, long a = 0, long b = 0) {
    char line[256];
    std::snprintf(line, sizeof line, format, a, b);
    // The bound leaves room for the terminating null, which strncat writes in addition to the
    // characters it copies.
    std::strncat(line, "\n", sizeof line - std::strlen(line) - 1);
    XPLMDebugString(line);
}

// Child widgets pass these messages up to their parent, so one function on the window sees them
// all. Returning 1 marks them as handled.
int WindowHandler(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t param2) {
    switch (message) {
    // Logs 1 if the message names the probe's own window. The window is not destroyed here, so
    // ProbeWindow stays valid.
    case xpMessage_CloseButtonPushed: Log("close %ld", param1 == reinterpret_cast<intptr_t>(ProbeWindow)); return 1;
    case xpMsg_PushButtonPressed: Log("pressed"); return 1;
    case xpMsg_ButtonStateChanged: Log("state %ld", static_cast<long>(param2)); return 1;
    case xpMsg_TextFieldChanged: {
        char text[64] = {};
        // The buffer starts as zeros and at most 63 characters are asked for, so the text ends in
        // a null.
        XPGetWidgetDescriptor(reinterpret_cast<XPWidgetID>(param1), text, sizeof text - 1);
        char line[96];
        // Formatted here because Log takes numbers only.
        std::snprintf(line, sizeof line, "text '%s'\n", text);
        XPLMDebugString(line);
        return 1;
    }
    default: return 0;
    }
}

// Makes a window with a push button, a check box and a text field. Children are placed in screen
// coordinates, not relative to the window.
void BuildWindow() {
    ProbeWindow = XPCreateWidget(100, 400, 300, 200, 1, "Probe Window", 1, nullptr, xpWidgetClass_MainWindow);
    XPSetWidgetProperty(ProbeWindow, xpProperty_MainWindowHasCloseBoxes, 1);
    XPCreateWidget(110, 370, 170, 350, 1, " Press", 0, ProbeWindow, xpWidgetClass_Button);
    XPWidgetID box = XPCreateWidget(180, 370, 200, 350, 1, "", 0, ProbeWindow, xpWidgetClass_Button);
    XPSetWidgetProperty(box, xpProperty_ButtonBehavior, xpButtonBehaviorCheckBox);
    XPCreateWidget(110, 340, 200, 320, 1, "start", 0, ProbeWindow, xpWidgetClass_TextField);
    // Added last, so messages sent while the window is being built are not logged.
    XPAddWidgetCallback(ProbeWindow, WindowHandler);
}

float LoopCallback(float sinceLastCall, float, int counter, void *refcon) {
    // Adding 0.5 before the cast rounds to the nearest millisecond, so an interval a hair under a
    // second still logs 1000.
    Log("loop %ld ms, counter %ld", static_cast<long>(sinceLastCall * 1000.0f + 0.5f), counter);
    Log("loop refcon %ld", static_cast<long>(reinterpret_cast<intptr_t>(refcon)));
    return static_cast<float>(NextLoopInterval);
}

void MenuHandler(void *menuRef, void *itemRef) {
    Log("menu %ld item %ld", static_cast<long>(reinterpret_cast<intptr_t>(menuRef)),
        static_cast<long>(reinterpret_cast<intptr_t>(itemRef)));
    // A further pick of "Window" logs its line but keeps the existing window.
    if (reinterpret_cast<intptr_t>(itemRef) == 1 && ProbeWindow == nullptr) BuildWindow();
    // Takes effect through the loop's result: a call already scheduled still comes, and is the
    // last.
    if (reinterpret_cast<intptr_t>(itemRef) == 2) NextLoopInterval = 0;
}

}  // namespace

// Builds the menu and registers the loop, whose first call comes after 1 s and later ones 2 s
// apart. The references 7, 1, 2 and 42 come back in the callbacks, where they are logged.
PLUGIN_API int XPluginStart(char *outName, char *outSig, char *outDesc) {
    std::strcpy(outName, "Probe");
    std::strcpy(outSig, "simhost.tests.probe");
    std::strcpy(outDesc, "Logs what the host does.");
    Log("start");
    XPLMMenuID plugins = XPLMFindPluginsMenu();
    // The index of the new item is what the submenu is attached to.
    const int item = XPLMAppendMenuItem(plugins, "Probe", nullptr, 1);
    XPLMMenuID menu = XPLMCreateMenu("Probe", plugins, item, MenuHandler, reinterpret_cast<void *>(7));
    XPLMAppendMenuItem(menu, "Window", reinterpret_cast<void *>(1), 1);
    XPLMAppendMenuItem(menu, "Other", reinterpret_cast<void *>(2), 1);
    NextLoopInterval = 2;
    XPLMRegisterFlightLoopCallback(LoopCallback, 1.0f, reinterpret_cast<void *>(42));
    return 1;
}

PLUGIN_API void XPluginStop(void) {
    Log("stop");
    // The 1 destroys the child widgets too. The flight loop is left registered on purpose for the
    // host to remove.
    if (ProbeWindow != nullptr) XPDestroyWidget(ProbeWindow, 1);
    ProbeWindow = nullptr;
}

// A test that adds this int dataref and sets it nonzero makes enabling fail.
PLUGIN_API int XPluginEnable(void) {
    // Logged before the decision, so that a refused attempt shows in the log as well.
    Log("enable");
    // Without the dataref the read gives 0, so the plug-in enables normally.
    return XPLMGetDatai(XPLMFindDataRef("simhost/tests/probe/refuse_enable")) == 0 ? 1 : 0;
}

PLUGIN_API void XPluginDisable(void) { Log("disable"); }

// Each message makes two lines, the second with the parameter's numeric value.
PLUGIN_API void XPluginReceiveMessage(XPLMPluginID from, int message, void *param) {
    Log("message %ld from %ld", message, from);
    Log("param %ld", static_cast<long>(reinterpret_cast<intptr_t>(param)));
}
