// XPLMGraphics, XPUIGraphics and the OpenGL subset: everything drawn lands on
// the host's canvas; DrawScreen draws every visible window back to front.
#include <GL/gl.h>
#include <XPLMGraphics.h>
#include <XPUIGraphics.h>

#include <vector>

#include "host.h"
#include "standard_widgets.h"
#include "track_metrics.h"

namespace simhost {
namespace {

// Draws a widget and everything below it. The parent's operations reach the canvas before its
// children's, so children lie over it, and later children lie over earlier ones.
void DrawWidget(XPWidgetID id) {
    WidgetTree &widgets = TheHost().widgets;
    // A widget that paints itself draws its children too.
    if (widgets.Send(id, xpMsg_Paint, xpMode_Direct, 0, 0) != 0) return;
    widgets.Send(id, xpMsg_Draw, xpMode_Direct, 0, 0);
    // The draw message runs widget callbacks, which may destroy this very widget, so it is looked
    // up by id afterwards instead of keeping a pointer across the call.
    Widget *widget = widgets.Find(id);
    if (widget == nullptr) return;
    // Iterates over a copy because a child's callback may add or remove children, which would
    // invalidate iterators into the widget's own list. Each id is looked up again just before use,
    // so a child destroyed by an earlier sibling is skipped. A hidden child hides its whole
    // subtree, since the recursion never enters it.
    for (XPWidgetID child : std::vector<XPWidgetID>(widget->children)) {
        Widget *live = widgets.Find(child);
        if (live != nullptr && live->visible) DrawWidget(child);
    }
}

// The canvas is told the root before the widgets draw and null afterwards, so that operations
// recorded later are not taken for this window's.
void DrawWindow(Host &host, XPWidgetID root) {
    host.canvas.DrawingWindow(root);
    DrawWidget(root);
    host.canvas.DrawingWindow(nullptr);
}

}  // namespace

// The simulator's screen shows its own windows; in VR, the headset's.
WindowPlace ScreenPlace() { return TheHost().desktop.InVR() ? WindowPlace::VR : WindowPlace::Simulator; }

// Clearing first makes the result the operations of this pass alone. Windows in another place than
// the current screen are left out; popped-out ones are drawn one at a time by DrawPoppedOutWindow.
std::vector<DrawOp> DrawScreen() {
    Host &host = TheHost();
    host.canvas.Clear();
    const WindowPlace screen = ScreenPlace();
    // A copy again: a draw callback may create, destroy or reorder windows during the pass. The
    // order is the one at the start of the pass, while existence, visibility and place are tested
    // as each turn comes.
    for (XPWidgetID root : std::vector<XPWidgetID>(host.widgets.ZOrder())) {
        Widget *window = host.widgets.Find(root);
        if (window != nullptr && window->visible && host.desktop.PlaceOf(root) == screen) DrawWindow(host, root);
    }
    return host.canvas.Ops();
}

// For a root that is unknown, hidden or not popped out, nothing is drawn and the cleared canvas is
// returned.
std::vector<DrawOp> DrawPoppedOutWindow(XPWidgetID root) {
    Host &host = TheHost();
    host.canvas.Clear();
    Widget *window = host.widgets.Find(root);
    if (window != nullptr && window->visible && host.desktop.PlaceOf(root) == WindowPlace::PoppedOut)
        DrawWindow(host, root);
    return host.canvas.Ops();
}

}  // namespace simhost

using namespace simhost;

void XPLMSetGraphicsState(int inEnableFog, int inNumberTexUnits, int inEnableLighting, int inEnableAlphaTesting,
                          int inEnableAlphaBlending, int inEnableDepthTesting, int inEnableDepthWriting) {
    HostFor("XPLMSetGraphicsState");
    // The values are recorded in parameter order, so a reader of the operation finds each setting
    // by its position.
    AddDrawOp("graphics_state", {inEnableFog, inNumberTexUnits, inEnableLighting, inEnableAlphaTesting,
                                 inEnableAlphaBlending, inEnableDepthTesting, inEnableDepthWriting});
}

void XPLMBindTexture2d(int inTextureNum, int inTextureUnit) {
    HostFor("XPLMBindTexture2d");
    AddDrawOp("bind_texture", {inTextureNum, inTextureUnit});
}

int XPLMGetTexture(XPLMTextureID inTexture) {
    HostFor("XPLMGetTexture");
    // The number is a plain offset, so no table is needed: texture id 0 gives FirstTextureNumber
    // and id 2 gives FirstTextureNumber + 2.
    return FirstTextureNumber + inTexture;
}

void XPLMDrawString(float *inColorRGB, int inXOffset, int inYOffset, const char *inChar, int *inWordWrapWidth,
                    XPLMFontID inFontID) {
    Host &host = HostFor("XPLMDrawString");
    // Null text leaves nothing to record, so the call ends here. A null colour is treated more
    // mildly below: it is reported, but the string is still recorded.
    if (inChar == nullptr) {
        host.diagnostics.Fault("XPLMDrawString: null text");
        return;
    }
    // Starts as black, which is the colour recorded when the caller passes none.
    std::vector<float> rgb(3, 0.0f);
    if (inColorRGB != nullptr) {
        rgb.assign(inColorRGB, inColorRGB + 3);
    } else {
        host.diagnostics.Fault("XPLMDrawString: null colour");
    }
    // A wrap width of -1 in the operation stands for a null pointer, that is, no wrapping asked
    // for.
    AddDrawOp("string", {inXOffset, inYOffset, inFontID, inWordWrapWidth != nullptr ? *inWordWrapWidth : -1}, rgb,
              inChar);
}

void XPLMGetFontDimensions(XPLMFontID /*inFontID*/, int *outCharWidth, int *outCharHeight, int *outDigitsOnly) {
    HostFor("XPLMGetFontDimensions");
    // The same size is reported whatever the font id. Each output is optional, so a caller may
    // pass null for what it does not need.
    if (outCharWidth != nullptr) *outCharWidth = FontCharWidth;
    if (outCharHeight != nullptr) *outCharHeight = FontCharHeight;
    if (outDigitsOnly != nullptr) *outDigitsOnly = 0;
}

void XPDrawWindow(int inX1, int inY1, int inX2, int inY2, XPWindowStyle inStyle) {
    HostFor("XPDrawWindow");
    AddDrawOp("window", {inX1, inY1, inX2, inY2, inStyle});
}

void XPDrawTrack(int inX1, int inY1, int inX2, int inY2, int inMin, int inMax, int inValue, XPTrackStyle inTrackStyle,
                 int inLit) {
    HostFor("XPDrawTrack");
    // Records the raw arguments; the sizes of the track's parts are not worked out here but in
    // XPGetTrackMetrics.
    AddDrawOp("track", {inX1, inY1, inX2, inY2, inMin, inMax, inValue, inTrackStyle, inLit});
}

void XPGetTrackMetrics(int inX1, int inY1, int inX2, int inY2, int inMin, int inMax, int inValue,
                       XPTrackStyle inTrackStyle, int *outIsVertical, int *outDownBtnSize, int *outDownPageSize,
                       int *outThumbSize, int *outUpPageSize, int *outUpBtnSize) {
    HostFor("XPGetTrackMetrics");
    // The track is measured once and the parts are copied out, so all outputs of one call agree
    // with each other. Null outputs are skipped.
    const TrackMetrics metrics = MeasureTrack(inX1, inY1, inX2, inY2, inMin, inMax, inValue, inTrackStyle);
    if (outIsVertical != nullptr) *outIsVertical = metrics.vertical ? 1 : 0;
    if (outDownBtnSize != nullptr) *outDownBtnSize = metrics.downButton;
    if (outDownPageSize != nullptr) *outDownPageSize = metrics.downPage;
    if (outThumbSize != nullptr) *outThumbSize = metrics.thumb;
    if (outUpPageSize != nullptr) *outUpPageSize = metrics.upPage;
    if (outUpBtnSize != nullptr) *outUpBtnSize = metrics.upButton;
}

void TARNWICK_GLCALL glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    HostFor("glColor4f").canvas.SetColor(red, green, blue, alpha);
}

void TARNWICK_GLCALL glColor4fv(const GLfloat *v) {
    Host &host = HostFor("glColor4fv");
    // On null the colour set before stays in force. Otherwise v must point to four floats, alpha
    // included.
    if (v == nullptr) {
        host.diagnostics.Fault("glColor4fv: null colour");
        return;
    }
    host.canvas.SetColor(v[0], v[1], v[2], v[3]);
}

void TARNWICK_GLCALL glBegin(GLenum mode) {
    Host &host = HostFor("glBegin");
    // The diagnostics go along with the mode, as in glVertex2i and glEnd, because this layer
    // itself checks neither the mode nor the order of the three calls.
    host.canvas.Begin(mode, host.diagnostics);
}

void TARNWICK_GLCALL glVertex2i(GLint x, GLint y) {
    Host &host = HostFor("glVertex2i");
    host.canvas.Vertex(x, y, host.diagnostics);
}

void TARNWICK_GLCALL glEnd(void) {
    Host &host = HostFor("glEnd");
    host.canvas.End(host.diagnostics);
}
