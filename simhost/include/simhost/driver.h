#pragma once
// Driver API of the simulated X-Plane host: how tests and tools load a
// plug-in binary, drive it as a user would (menus, clicks, typing, time), and
// look at what it did to the simulator. The host itself is the C ABI that the
// plug-in imports (datarefs, menus, flight loops, widgets, drawing); there is
// one host per process.
#include <cstdint>
#include <string>
#include <vector>

#include "XPLMDataAccess.h"
#include "XPWidgetDefs.h"

namespace simhost {

// FloatAndDouble: a scalar that reads and writes as both (positions).
enum class DatarefType { Int, Float, Double, FloatArray, IntArray, FloatAndDouble };

// Host facts for drawing: every font is fixed-width with these cells, and
// XPLMGetTexture(id) gives FirstTextureNumber + id.
constexpr int FontCharWidth = 6;
constexpr int FontCharHeight = 10;
constexpr int FirstTextureNumber = 1;

// One host call made by a plug-in, as recorded while recording is on.
struct HostCall {
    std::string Function;        // e.g. "XPLMSetDatavf"
    std::string Dataref;         // the dataref's name for data access calls, "" for a null handle
    std::vector<double> Values;  // scalar value written, or the array elements the host took (clipped)
    int Offset = 0;              // array calls: first element
    int Count = 0;               // array calls: element count asked for
};

// One primitive drawn onto the simulated screen. Kinds and their Ints:
//  from the plug-in's calls
//   "window"         XPDrawWindow: x1, y1, x2, y2, style
//   "track"          XPDrawTrack: x1, y1, x2, y2, min, max, value, style, lit
//   "string"         XPLMDrawString: x, y, font, wrap width (-1: none); Floats rgb; Text
//   "quad"           glBegin(GL_QUADS) + 4 x glVertex2i: x0, y0, ... x3, y3; Floats: the colour (rgba)
//   "primitive"      any other glBegin mode: mode, then the vertices; Floats: the colour
//   "color"          glColor4f / glColor4fv; Floats rgba
//   "graphics_state" XPLMSetGraphicsState: its seven arguments
//   "bind_texture"   XPLMBindTexture2d: texture, unit
//  from the standard widgets (rectangles as left, bottom, right, top)
//   main window: "window" (style 1, Text the title), then "close_box" (its rectangle) when it has one
//   sub window: "window" (style 2, 4 or 5); progress indicator and scroll bar: "track"
//   "button"         rectangle, button type, state, hilited, enabled; Text
//   "text_field"     rectangle, selection start, selection end, has focus; Text
//   "caption"        rectangle, lit; Text
//   "graphic"        rectangle, graphic type
struct DrawOp {
    XPWidgetID Window = nullptr;  // the root window being drawn
    std::string Kind;
    std::vector<int> Ints;
    std::vector<float> Floats;
    std::string Text;
};

struct PluginIdentity {
    std::string Name, Signature, Description;
};

// Which simulator the host is. A fresh host (and ResetHost()) is Legacy.
//  Legacy    the seed's own simulator: the datarefs the plug-in is documented
//            to use, all writable; flight loops run at their exact due time on
//            a continuous clock; no model step; version 10510, XPLM 210 (below 11000, where the
//            plug-in keeps its first behaviour).
//  XPlane11  X-Plane 11.00's published datarefs (simhost/data/datarefs-11.tsv),
//            version 11000, XPLM 300;
//  XPlane12  X-Plane 12.1's (datarefs-12.tsv), version 12100, XPLM 400.
// In the two X-Plane profiles:
//  - exactly the table's datarefs exist, with its types and lengths (a typed
//    call of another type gets 0 or does nothing; byte arrays have no call);
//  - a write to a read-only dataref, or of the wrong type, is dropped and
//    recorded as a fault ("write to read-only dataref NAME") the first time,
//    and counted in DroppedWrites(); array writes are cut to the length;
//  - a look-up of a deprecated or replaced dataref writes a line to the log;
//  - the clock runs in frames at a rate (1/fps apart): a flight loop runs at
//    the first frame at or after its deadline, told the time since its last
//    call; -N asks for a call every N frames; before-flight-model loops run
//    first, then after-flight-model ones, then the simulator's model step
//    (simulator_model.h): values an override covers are set back to the
//    simulator's own unless that override is on, the aircraft is flown from
//    q, P/Q/R and local_v* while override_planepath[0] is off (a hand-back
//    that jolts it is a fault), and the read-only position and air data are
//    derived from local_x/y/z and local_vx/vy/vz; the air data a plug-in may
//    feed (vertical speed, true airspeed, in 11 the indicated airspeed) are
//    the model's own unless the flight path is overridden, when what was
//    written holds (ReadCockpit shows the cockpit);
//  - the simulator's clock: paused, the world stands still; in its replay
//    the flight model does not fly; at sim_speed N it moves N times the
//    frame's time (SetPaused, SetInReplay below).
// The driver's setters below set the simulator's own values (what the model
// sets back to); derived values are derived again at the next frame.
enum class Profile { Legacy, XPlane11, XPlane12 };
constexpr int kDefaultFramesPerSecond = 60;
const char *ProfileName(Profile profile);  // "legacy", "xp11", "xp12"
// False for a name that is none of those.
bool ProfileFromName(const std::string &name, Profile *profile);

// Unloads any plug-in and starts the host afresh: the profile's datarefs
// only, no menus, widgets or flight loops, the clock at 0, nothing recorded.
// Tests call it first, so that a test binary also passes run as one process.
// framesPerSecond (1 to 1000) matters only in the X-Plane profiles.
void ResetHost();
void ResetHost(Profile profile, int framesPerSecond = kDefaultFramesPerSecond);
Profile HostProfile();
int FramesPerSecond();  // 0 for the legacy host's continuous clock

// Loads a plug-in binary (dlopen), calls XPluginStart and XPluginEnable.
// Returns false with a reason when the binary cannot be loaded, lacks an
// entry point, start fails, or enable fails (then it is stopped and unloaded
// again), and when a plug-in is loaded already: the host holds one at a time.
bool LoadPlugin(const std::string &path, std::string *error = nullptr);
// Calls XPluginDisable (when enabled) and XPluginStop, removes the flight loops, menu items
// and widgets the plug-in left behind (without calling into it) and unloads
// the binary.
void UnloadPlugin();
PluginIdentity LoadedPluginIdentity();
// What a plug-in had not cleaned up itself when its XPluginStop returned:
// the host then removed it. A plug-in that leaves nothing behind gives zeros.
struct Leftovers {
    int Widgets = 0;
    int FlightLoops = 0;
};
Leftovers LeftBehindAtLastUnload();
// Sends a message to the loaded plug-in's XPluginReceiveMessage (not while
// it is disabled).
void SendPluginMessage(int from, int message, void *param);
// The plug-in admin's enable switch. Disabling calls XPluginDisable (only
// when enabled); while disabled, the host calls none of the plug-in's flight
// loops (the clock runs on for the others; a due call waits for enabling and
// is then told the whole time since its last call), menu handlers or
// XPluginReceiveMessage. Enabling calls XPluginEnable (only when disabled)
// and a plug-in that returns 0 stays disabled. EnablePlugin returns whether
// the plug-in is enabled now.
void DisablePlugin();
bool EnablePlugin();
bool PluginEnabled();

// Host facts the plug-in asks for.
void SetSystemPath(const std::string &path);  // must end with the separator
void SetVersions(int xplaneVersion, int xplmVersion);
// The simulator's log (its Log.txt): every line written with
// XPLMDebugString and the host's own warnings (deprecated look-ups).
std::string DebugLog();
// Sends XPLM_MSG_PLANE_LOADED from the simulator: index 0 is the user's
// aircraft, others are aircraft that traffic plug-ins drive.
void SendPlaneLoaded(int index);
// Whether the loaded plug-in switched a feature on (XPLMEnableFeature).
bool FeatureEnabled(const std::string &name);
// The simulator's clock (X-Plane profiles; simulator_clock.h): the user
// pauses and resumes (sim/time/paused), the simulator plays its own replay
// or ends it (sim/time/is_in_replay). Time acceleration is the writable
// sim/time/sim_speed (1 at start). Throws std::invalid_argument where the
// host has no such dataref (the legacy host).
void SetPaused(bool paused);
void SetInReplay(bool inReplay);

// The ground (X-Plane profiles). The terrain is flat at Metres above sea
// level, rises by Slope (metres per metre) toward BearingDegrees (true) from
// the point at Latitude, Longitude, and from StepAtMetres beyond that point
// along the bearing stands StepMetres higher: a step between two runways.
// The model derives y_agl from it; XPLMProbeTerrainXYZ answers it.
struct Terrain {
    double Metres = 0;
    double Latitude = 0, Longitude = 0;
    double BearingDegrees = 0;
    double Slope = 0;
    double StepAtMetres = 0;
    double StepMetres = 0;
};
void SetTerrain(const Terrain &terrain);
// Flat ground at this elevation (metres; 0 at start).
void SetTerrainElevation(double metres);
Terrain CurrentTerrain();
double TerrainElevationAt(double latitude, double longitude);
// The host's aircraft: its reference point stands this high above the
// ground on its wheels (y_agl at rest), with the struts uncompressed 5 cm
// higher (its gear geometry, sim/flightmodel/parts/tire_y_no_deflection).
// The X-Plane profiles start with it at rest on the ground at the local
// frame's reference point, onground_any 1.
constexpr double kStandingHeightMetres = 1.05;
constexpr double kStrutTravelMetres = 0.05;
void SetStandingHeight(double metres);
double StandingHeight();
// Puts the aircraft at rest on its wheels at this point (local_x/y/z).
void PlaceAircraftOnGround(double latitude, double longitude);
// What the recording played says now: the aircraft rolls on the ground.
void SetRecordRolls(bool rolls);
// The wheels against the terrain, watched after the model step of every
// frame in which a plug-in holds the flight path, and of the frame it gives
// it back. The first frame the wheels are more than kGroundToleranceMetres
// under the terrain is recorded as the fault "below the ground ...", the
// first frame they are more than that above it while the recording rolls,
// for kFloatingFrames frames one after the other (the driver learns what the
// recording says a frame late: a Goto or a loop's wrap off the ground is no
// float), as "floating on the ground ..."; the frames are counted.
constexpr double kGroundToleranceMetres = 0.3;
constexpr int kFloatingFrames = 3;
struct GroundContact {
    std::uint64_t WatchedFrames = 0, RollingFrames = 0;
    std::uint64_t FramesBelow = 0, FramesFloating = 0;
    double LowestWheelsMetres = 0;       // the wheels' lowest height above the terrain (negative: under it)
    double LargestRollingGapMetres = 0;  // the largest |wheels' height| while the recording rolls
};
GroundContact GroundContactSoFar();
// How the plug-in used terrain probes.
struct ProbeUse {
    int Created = 0, Destroyed = 0;
    std::uint64_t Calls = 0;
    int MostInOneFrame = 0;
};
ProbeUse ProbeStatistics();
// While on, every probe misses (xplm_ProbeMissed): scenery not loaded.
void SetProbesMiss(bool miss);

// The simulator's clock (X-Plane profiles): each frame moves
// sim/time/total_running_time_sec on by the frame's time times
// sim/time/sim_speed (at least 1), except while sim/time/paused is 1 (the
// driver sets both like any other dataref).
//
// A flight the simulator flies as its own (X-Plane profiles): values of
// datarefs (or array elements) at keys KeySeconds apart of the simulator's
// time from StartSeconds on. Each frame that is not paused, the model sets
// them to the flight's values at total_running_time_sec, as the simulator's
// own values, instead of moving the aircraft by its velocity and deriving
// its air data; before the first key and after the last they hold that key.
// Between keys: a smooth curve through them (Catmull-Rom), the same for
// angles in degrees taken the short way round, or the earlier key held.
enum class FlownMotion { Smooth, Degrees, Step };
struct FlownDataref {
    std::string Name;
    int Element = -1;  // -1 for a scalar
    FlownMotion Motion = FlownMotion::Smooth;
};
struct FlownFlight {
    double StartSeconds = 0.0;
    double KeySeconds = 0.04;
    std::vector<FlownDataref> Datarefs;
    std::vector<std::vector<double>> Keys;  // per key, one value per dataref in that order
};
// Flies the flight from the next frame on (throws std::invalid_argument for
// a dataref the host does not know or a key of the wrong length); an empty
// flight hands the aircraft back to the model.
void FlyFlight(FlownFlight flight);

// Datarefs. The host starts with every dataref the plug-in is documented to
// use, each with its real type and array size.
void AddDataref(const std::string &name, DatarefType type, int arraySize = 1);
void RemoveDataref(const std::string &name);  // later lookups give null
bool HasDataref(const std::string &name);
std::size_t DatarefCount();                     // every dataref the host publishes now
int DatarefArraySize(const std::string &name);  // 1 for scalars
bool DatarefHasType(const std::string &name, DatarefType type);
// The getters and setters below throw std::invalid_argument for a name the
// host does not know or a dataref of the other kind (scalar / array). Array
// setters overwrite the first elements and leave the rest.
double GetDatarefNumber(const std::string &name);              // int, float or double value
std::vector<float> GetDatarefFloats(const std::string &name);  // whole float array
std::vector<int> GetDatarefInts(const std::string &name);      // whole int array
void SetDatarefNumber(const std::string &name, double value);
void SetDatarefFloats(const std::string &name, const std::vector<float> &values);
void SetDatarefInts(const std::string &name, const std::vector<int> &values);
// Every name the plug-in looked up, in lookup order.
std::vector<std::string> DatarefLookups();
// Names the plug-in looked up that the host does not know, in lookup order.
std::vector<std::string> UnknownDatarefLookups();
// Typed accesses with a type the dataref does not have (they did nothing),
// e.g. "XPLMSetDatai sim/flightmodel/position/theta (not int)".
std::vector<std::string> TypeMismatches();
// Writes the simulator dropped (X-Plane profiles), in the order first seen.
constexpr const char *kReadOnly = "read-only";
constexpr const char *kWrongType = "wrong type";
struct DroppedWrite {
    std::string Dataref;
    std::string Reason;  // kReadOnly or kWrongType
    std::uint64_t Count = 0;
};
std::vector<DroppedWrite> DroppedWrites();
// Look-ups of deprecated or replaced datarefs, in look-up order.
std::vector<std::string> DeprecatedLookups();
// Fast reads for tools that read every frame: a handle without a recorded
// look-up (null for an unknown name), and its value (0 for null; int, float
// or double) or its float array elements (the count copied, at most max).
XPLMDataRef DriverDataref(const std::string &name);
double ReadNumber(XPLMDataRef dataref);
int ReadFloats(XPLMDataRef dataref, float *out, int max);

// What the cockpit shows, read from the datarefs the simulator draws it
// from (a dataref the profile lacks reads as 0; elements past its length too).
constexpr int kCockpitEngines = 4;
constexpr int kMostFlapDetents = 9;
struct Cockpit {
    // sim/joystick/yoke_pitch_ratio, yoke_roll_ratio, yoke_heading_ratio: -1 to 1.
    float YokePitch = 0, YokeRoll = 0, YokeHeading = 0;
    // Degrees, + trailing edge down (spoilers + up): lail1def, rail1def,
    // hstab1_elv1def, hstab2_elv1def, ldruddef, rdruddef, lsplrdef, rsplrdef.
    float LeftAileron = 0, RightAileron = 0, LeftElevator = 0, RightElevator = 0, LeftRudder = 0, RightRudder = 0;
    float LeftSpoiler = 0, RightSpoiler = 0;
    // The flap handle (flaprqst, 0 to 1), the flaps deployed (flaprat) and
    // the aircraft's detents: acf_flap_detents and the angle of each from up
    // (acf_flap_dn[0] to [detents]).
    float FlapHandle = 0, FlapsDeployed = 0;
    int FlapDetents = 0;
    float FlapDetentAngles[kMostFlapDetents + 1] = {};
    // Gear handle (gear_handle_status, 1 down), deployment of the first gear
    // (acf_gear_deploy[0], 0 to 1), and the lights' switches.
    int GearHandleDown = 0;
    float GearDeployed = 0;
    bool LandingLights = false, TaxiLight = false, BeaconLights = false, NavLights = false, StrobeLights = false;
    // Per engine: ENGN_propmode (1 normal, 3 reverse), N1 (%), the throttle
    // the engine uses (ENGN_thro_use, ratio).
    int PropMode[kCockpitEngines] = {};
    float N1[kCockpitEngines] = {}, Throttle[kCockpitEngines] = {};
    // Air data and attitude: indicated airspeed (knots), true airspeed (m/s),
    // vertical speed (vh_ind_fpm, ft/min), altitude (elevation, feet),
    // heading (true_psi), pitch (theta) and roll (phi), degrees.
    float IndicatedAirspeed = 0, TrueAirspeed = 0, VerticalSpeedFpm = 0;
    double AltitudeFeet = 0;
    float Heading = 0, Pitch = 0, Roll = 0;
};
Cockpit ReadCockpit();

// Record of host calls.
void RecordCalls(bool on);
std::vector<HostCall> RecordedCalls();
void ClearRecordedCalls();

// Faults: a plug-in passed a handle the host does not own (junk, or of a
// removed dataref or destroyed widget), or made a call the host forbids.
std::vector<std::string> Faults();
std::size_t FaultCount();
// Dataref writes (every XPLMSetData* call, null handles included) since the
// host started: a tool sees from it whether a flight-loop call wrote anything.
std::uint64_t DatarefWriteCount();

// Menus: picks an item by the texts on the way to it, e.g. {"Tarnwick", "Run"}
// under the plug-ins menu. Returns false when there is no such item or its
// menu belongs to a disabled plug-in (its handler is not called).
bool PickMenuItem(const std::vector<std::string> &path);
std::vector<std::string> MenuItems(const std::vector<std::string> &path);  // {} is the plug-ins menu

// The virtual clock: runs every flight loop that falls due, in time order
// (in the X-Plane profiles: every frame that falls in the time, each with its
// loops and model step).
void AdvanceTime(double seconds);
double Now();
std::uint64_t FrameCount();  // frames drawn (X-Plane profiles)
// Number of flight-loop callbacks registered.
int FlightLoopCount();

// Widgets.
std::vector<XPWidgetID> RootWidgets();  // back to front
// Every live widget, optionally only those of one class (0: all), with this
// exact descriptor (nullptr: any), below this root (nullptr: any).
std::vector<XPWidgetID> FindWidgets(int widgetClass, const char *descriptor = nullptr, XPWidgetID root = nullptr);
// The one widget matching, or null (also when there are several).
XPWidgetID FindWidget(int widgetClass, const char *descriptor, XPWidgetID root = nullptr);
// The root window with this title, or null.
XPWidgetID FindWindow(const char *title);
bool IsLiveWidget(XPWidgetID widget);
int WidgetClass(XPWidgetID widget);  // 0 for custom widgets
std::string Descriptor(XPWidgetID widget);
intptr_t Property(XPWidgetID widget, int property);
bool IsVisible(XPWidgetID widget);  // widget and every ancestor visible, the topmost a root window
void Geometry(XPWidgetID widget, int *left, int *top, int *right, int *bottom);
std::vector<XPWidgetID> Children(XPWidgetID widget);
XPWidgetID Parent(XPWidgetID widget);
XPWidgetID KeyboardFocus();

// Mouse at screen coordinates: dispatched to the frontmost visible widget
// under the pointer (a rectangle includes its edges), then up its chain until
// one takes it; drag and up go to the widget that took the down.
void MouseDown(int x, int y);
void MouseDrag(int x, int y);
void MouseUp(int x, int y);
// Mouse down and up at the widget's centre (throws std::invalid_argument for
// a widget that is not live). A covered widget is not hit.
void Click(XPWidgetID widget);
// Mouse down and up in a main window's close box (16 x 16 at its top right).
void ClickCloseBox(XPWidgetID window);
// Clicks a text field, selects all its text and types the replacement (no
// typing when the click did not give it the keyboard focus).
void TypeInto(XPWidgetID field, const std::string &text);
// Key presses to the focused widget (8 backspace, 28/29 caret left/right).
void PressKey(char key, int virtualKey = 0);

// Drawing: draws every visible window on the simulator's screen back to
// front onto a fresh canvas and returns what was drawn, in boxels. With VR on
// the screen shows the headset's view: only windows placed in VR.
std::vector<DrawOp> DrawScreen();
// One popped-out window as its own system window draws it (in boxels of the
// window's place in the simulator); nothing for a window that is not popped out.
std::vector<DrawOp> DrawPoppedOutWindow(XPWidgetID root);

// The desktop of modern windows. A plug-in that enables
// XPLM_USE_NATIVE_WIDGET_WINDOWS before its first widget gets a host window
// under each root widget it makes after (XPGetWidgetUnderlyingWindow; a
// later enable is a fault). Their widget geometry is in global desktop
// boxels: y upward, the monitors' bounds may be negative. A boxel is
// InterfaceScale() of the system's pixels (1, 1.5 or 2), and popped-out
// windows have their place in those pixels (the desktop's boxels times the
// scale). The fresh host has one 1024 x 768 monitor at the origin at scale 1,
// VR off.
struct DesktopRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const DesktopRect &other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    // True when rect lies wholly inside this one (y upward).
    bool Contains(const DesktopRect &rect) const {
        return rect.left >= left && rect.right <= right && rect.top <= top && rect.bottom >= bottom;
    }
};
// A widget's geometry (Geometry above) as one rectangle.
DesktopRect GeometryOf(XPWidgetID widget);
// Monitors in boxels, the main one first (an empty list keeps the default);
// the scale is clamped to 1 to 2.
void SetDesktop(const std::vector<DesktopRect> &monitors, double interfaceScale);
std::vector<DesktopRect> Monitors();
DesktopRect DesktopBounds();  // every monitor together
double InterfaceScale();
// Switches VR on or off as the user does: sim/graphics/VR/enabled (where the
// simulator publishes it), then XPLM_MSG_ENTERED_VR or XPLM_MSG_EXITING_VR to
// the plug-in. Windows the plug-in leaves in VR after leaving it show nowhere.
void SetVREnabled(bool on);
bool VREnabled();
enum class WindowPlace { Simulator, PoppedOut, VR, Nowhere };
// Where a root window shows when visible.
WindowPlace PlaceOfWindow(XPWidgetID root);
bool HasHostWindow(XPWidgetID root);
// A popped-out window's place in the system's pixels.
DesktopRect PoppedOutGeometry(XPWidgetID root);
// The user drags or resizes a window in the simulator (boxels), or a
// popped-out one (the system's pixels).
void MoveWindow(XPWidgetID root, const DesktopRect &boxels);
void MovePoppedOutWindow(XPWidgetID root, const DesktopRect &pixels);
// The file XPLMGetPrefsPath names: "Output/preferences/X-Plane.prf" in the system path.
std::string PrefsPath();

}  // namespace simhost
