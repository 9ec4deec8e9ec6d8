// The standard scroll bar (and slider): buttons step by 1, page areas by the
// page amount, the thumb drags; every change of position is reported up the
// chain. The minimum is at the left, or at the bottom of a vertical bar.
#include <XPStandardWidgets.h>
#include <XPUIGraphics.h>

#include <algorithm>
#include <cmath>

#include "host.h"
#include "standard_widgets.h"
#include "track_metrics.h"

namespace simhost {
namespace {

// Runs a scroll bar or slider from its widget properties. Draw and mouse messages reach
// ScrollBarFunction; Press and Drag read the properties afresh through BarOf, measure the track
// and hand a wanted position to MoveTo, which limits, stores and reports it. A drag lives in the
// widget's state: Press sets draggingThumb and thumbOffset, Drag uses them, and mouse up ends it.
struct Bar {
    int min, max, position, page, style;
};

// The page is raised to at least 1 and reversed limits are swapped, because std::clamp in MoveTo
// needs min <= max.
Bar BarOf(XPWidgetID id) {
    WidgetTree &widgets = TheHost().widgets;
    const auto get = [&](int property) { return static_cast<int>(widgets.Property(id, property)); };
    Bar bar{get(xpProperty_ScrollBarMin), get(xpProperty_ScrollBarMax), get(xpProperty_ScrollBarSliderPosition),
            std::max(get(xpProperty_ScrollBarPageAmount), 1),
            get(xpProperty_ScrollBarType) == 1 ? xpTrack_Slider : xpTrack_ScrollBar};
    if (bar.max < bar.min) std::swap(bar.min, bar.max);
    return bar;
}

TrackMetrics MetricsOf(const Widget &widget, const Bar &bar) {
    return MeasureTrack(widget.left, widget.bottom, widget.right, widget.top, bar.min, bar.max, bar.position,
                        bar.style);
}

// The pointer's distance from the minimum end along the track.
int AlongTrack(const Widget &widget, const TrackMetrics &metrics, const XPMouseState_t &mouse) {
    return metrics.vertical ? mouse.y - widget.bottom : mouse.x - widget.left;
}

// Takes long long so that a step past the int range can still be clamped: position 95 plus page 10
// with max 100 gives 105, stored as 100. If the result equals the current position, no message is
// sent.
void MoveTo(XPWidgetID id, const Bar &bar, long long position) {
    const int clamped = static_cast<int>(std::clamp<long long>(position, bar.min, bar.max));
    if (clamped == bar.position) return;
    WidgetTree &widgets = TheHost().widgets;
    widgets.SetProperty(id, xpProperty_ScrollBarSliderPosition, clamped);
    // Looks the widget up again after the property change and sends only if it still exists.
    if (widgets.Find(id) != nullptr)
        widgets.Send(id, xpMsg_ScrollBarSliderPositionChanged, xpMode_UpChain, reinterpret_cast<intptr_t>(id), clamped);
}

void Press(XPWidgetID id, Widget &widget, const XPMouseState_t &mouse) {
    const Bar bar = BarOf(id);
    const TrackMetrics metrics = MetricsOf(widget, bar);
    const int at = AlongTrack(widget, metrics, mouse);
    // Running sums mark where each zone starts. Parts of 10, 30, 20 and 40 put the borders at 10,
    // 40, 60 and 100; a press at 45 takes the thumb with offset 5.
    const int pageStart = metrics.downButton;
    const int thumbStart = pageStart + metrics.downPage;
    const int upPageStart = thumbStart + metrics.thumb;
    const int upButtonStart = upPageStart + metrics.upPage;
    if (at < pageStart) {
        MoveTo(id, bar, static_cast<long long>(bar.position) - 1);
    } else if (at < thumbStart) {
        MoveTo(id, bar, static_cast<long long>(bar.position) - bar.page);
    } else if (at < upPageStart) {
        widget.state.draggingThumb = true;
        widget.state.thumbOffset = at - thumbStart;
    } else if (at < upButtonStart) {
        MoveTo(id, bar, static_cast<long long>(bar.position) + bar.page);
    } else {
        MoveTo(id, bar, static_cast<long long>(bar.position) + 1);
    }
}

void Drag(XPWidgetID id, const Widget &widget, const XPMouseState_t &mouse) {
    const Bar bar = BarOf(id);
    const TrackMetrics metrics = MetricsOf(widget, bar);
    const int free = metrics.downPage + metrics.upPage;
    // When the thumb fills the track there is nowhere to drag it, and the ratio below would divide
    // by zero.
    if (free <= 0) return;
    const int thumbStart = AlongTrack(widget, metrics, mouse) - widget.state.thumbOffset - metrics.downButton;
    const double ratio = std::clamp(static_cast<double>(thumbStart) / free, 0.0, 1.0);
    // With 80 free, a thumb start of 20 gives ratio 0.25; on a range of 0 to 200 that is position
    // 50. The range is subtracted as doubles, so wide limits do not overflow int.
    MoveTo(id, bar, bar.min + std::llround(ratio * (static_cast<double>(bar.max) - bar.min)));
}

}  // namespace

int ScrollBarFunction(XPWidgetMessage message, XPWidgetID id, intptr_t param1, intptr_t /*param2*/) {
    Widget *widget = TheHost().widgets.Find(id);
    if (widget == nullptr) return 0;
    const XPMouseState_t *mouse = MouseAt(param1);
    switch (message) {
    case xpMsg_Draw: {
        const Bar bar = BarOf(id);
        AddDrawOp("track", {widget->left, widget->bottom, widget->right, widget->top, bar.min, bar.max, bar.position,
                            bar.style, widget->state.draggingThumb ? 1 : 0});
        return 1;
    }
    case xpMsg_MouseDown:
        // A press on a disabled bar is still reported as handled, but moves nothing.
        if (!IsEnabled(id) || mouse == nullptr) return 1;
        SelectIfNeeded(message, id, 0);
        // The widget is found again because the earlier pointer may not outlive the selection
        // call.
        if ((widget = TheHost().widgets.Find(id)) != nullptr) Press(id, *widget, *mouse);
        return 1;
    case xpMsg_MouseDrag:
        if (widget->state.draggingThumb && mouse != nullptr) Drag(id, *widget, *mouse);
        return 1;
    case xpMsg_MouseUp: widget->state.draggingThumb = false; return 1;
    default: return 0;
    }
}

}  // namespace simhost
