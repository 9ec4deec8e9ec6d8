#pragma once
// Driver API of the simulated X-Plane host: how tests and tools load a
// plug-in binary, drive it as a user would (menus, clicks, typing, time), and
// look at what it did to the simulator. The host itself is the C ABI that the
// plug-in imports (datarefs, menus, flight loops, widgets, drawing); there is
// one host per process.
#include <cstdint>
#include <string>
#include <vector>

#include "XPWidgetDefs.h"

namespace simhost {

enum class DatarefType { Int, Float, Double, FloatArray, IntArray };

// One host call made by a plug-in, as recorded while recording is on.
struct HostCall {
    std::string Function;       // e.g. "XPLMSetDatavf"
    std::string Dataref;        // the dataref's name for data access calls, "" for a null handle
    std::vector<double> Values;  // scalar value written or array elements written
    int Offset = 0;             // array calls: first element
    int Count = 0;              // array calls: element count asked for
};

// One primitive drawn onto the simulated screen.
struct DrawOp {
    std::string Kind;  // "window", "track", "string", "quad", "color", "graphics_state", "bind_texture"
    std::vector<int> Ints;       // coordinates and integer arguments, in call order
    std::vector<float> Floats;   // colours
    std::string Text;            // strings
};

struct PluginIdentity {
    std::string Name, Signature, Description;
};

// Loads a plug-in binary (dlopen), calls XPluginStart and XPluginEnable.
// Returns false with a reason when the binary cannot be loaded or start fails.
bool LoadPlugin(const std::string &path, std::string *error = nullptr);
// Calls XPluginDisable and XPluginStop and unloads the binary.
void UnloadPlugin();
PluginIdentity LoadedPluginIdentity();
// Sends a message to the loaded plug-in's XPluginReceiveMessage.
void SendPluginMessage(int from, int message, void *param);

// Host facts the plug-in asks for.
void SetSystemPath(const std::string &path);  // must end with the separator
void SetVersions(int xplaneVersion, int xplmVersion);
std::string DebugLog();  // everything written with XPLMDebugString

// Datarefs. The host starts with every dataref the plug-in is documented to
// use, each with its real type and array size.
void AddDataref(const std::string &name, DatarefType type, int arraySize = 1);
void RemoveDataref(const std::string &name);  // later lookups give null
bool HasDataref(const std::string &name);
double GetDatarefNumber(const std::string &name);             // int, float or double value
std::vector<float> GetDatarefFloats(const std::string &name);  // whole float array
std::vector<int> GetDatarefInts(const std::string &name);      // whole int array
void SetDatarefNumber(const std::string &name, double value);
void SetDatarefFloats(const std::string &name, const std::vector<float> &values);
void SetDatarefInts(const std::string &name, const std::vector<int> &values);
// Names the plug-in looked up that the host does not know, in lookup order.
std::vector<std::string> UnknownDatarefLookups();

// Record of host calls.
void RecordCalls(bool on);
std::vector<HostCall> RecordedCalls();
void ClearRecordedCalls();

// Faults: a plug-in passed a handle the host does not own.
std::vector<std::string> Faults();

// Menus: picks an item by the texts on the way to it, e.g. {"Tarnwick", "Run"}
// under the plug-ins menu. Returns false when there is no such item.
bool PickMenuItem(const std::vector<std::string> &path);
std::vector<std::string> MenuItems(const std::vector<std::string> &path);  // {} is the plug-ins menu

// The virtual clock: runs every flight loop that falls due, in time order.
void AdvanceTime(double seconds);
double Now();
// Number of flight-loop callbacks registered.
int FlightLoopCount();

// Widgets.
std::vector<XPWidgetID> RootWidgets();  // back to front
// Every live widget, optionally only those of one class (0: all), with this
// exact descriptor (nullptr: any), below this root (nullptr: any).
std::vector<XPWidgetID> FindWidgets(int widgetClass, const char *descriptor = nullptr,
                                    XPWidgetID root = nullptr);
// The one widget matching, or null (also when there are several).
XPWidgetID FindWidget(int widgetClass, const char *descriptor, XPWidgetID root = nullptr);
// The root window with this title, or null.
XPWidgetID FindWindow(const char *title);
bool IsLiveWidget(XPWidgetID widget);
int WidgetClass(XPWidgetID widget);  // 0 for custom widgets
std::string Descriptor(XPWidgetID widget);
intptr_t Property(XPWidgetID widget, int property);
bool IsVisible(XPWidgetID widget);  // widget and every ancestor visible
void Geometry(XPWidgetID widget, int *left, int *top, int *right, int *bottom);
std::vector<XPWidgetID> Children(XPWidgetID widget);
XPWidgetID KeyboardFocus();

// Mouse at screen coordinates: dispatched to the frontmost visible widget
// under the pointer; drag and up go to the widget that took the down.
void MouseDown(int x, int y);
void MouseDrag(int x, int y);
void MouseUp(int x, int y);
// Mouse down and up at the widget's centre.
void Click(XPWidgetID widget);
// Clicks a text field, selects all its text and types the replacement.
void TypeInto(XPWidgetID field, const std::string &text);
// Key presses to the focused widget (8 backspace, 28/29 caret left/right).
void PressKey(char key, int virtualKey = 0);

// Drawing: draws every visible window back to front onto a fresh canvas and
// returns what was drawn.
std::vector<DrawOp> DrawScreen();

}  // namespace simhost
