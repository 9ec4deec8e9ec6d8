// The standard button: push button, check box and radio button behaviours.
#include <XPStandardWidgets.h>

#include "host.h"
#include "standard_widgets.h"

namespace simhost {
namespace {

intptr_t Get(XPWidgetID id, int property) { return TheHost().widgets.Property(id, property); }

// PaintButton reads these values by position, so their order is part of the op's format.
void DrawButton(XPWidgetID id, const Widget &button) {
    AddDrawOp("button",
              {button.left, button.bottom, button.right, button.top, static_cast<int>(Get(id, xpProperty_ButtonType)),
               static_cast<int>(Get(id, xpProperty_ButtonState)), static_cast<int>(Get(id, xpProperty_Hilited)),
               IsEnabled(id) ? 1 : 0},
              {}, button.descriptor);
}

void ReportState(XPWidgetID id, intptr_t state) {
    TheHost().widgets.Send(id, xpMsg_ButtonStateChanged, xpMode_UpChain, reinterpret_cast<intptr_t>(id), state);
}

int PressDown(XPWidgetID id) {
    WidgetTree &widgets = TheHost().widgets;
    // The button may be gone after the selection, so it is looked up again before its properties
    // are read. The click counts as handled either way.
    SelectIfNeeded(xpMsg_MouseDown, id, 0);
    if (widgets.Find(id) == nullptr) return 1;
    switch (Get(id, xpProperty_ButtonBehavior)) {
    case xpButtonBehaviorCheckBox: {
        // Any non-zero state counts as on and turns to 0.
        const intptr_t state = Get(id, xpProperty_ButtonState) != 0 ? 0 : 1;
        widgets.SetProperty(id, xpProperty_ButtonState, state);
        // Setting the property may also end the button's life, so the change is reported only if
        // it still exists.
        if (widgets.Find(id) != nullptr) ReportState(id, state);
        return 1;
    }
    case xpButtonBehaviorRadioButton:
        // A radio button that is already on stays on and reports nothing. Turning off the others
        // of its group is not done here.
        if (Get(id, xpProperty_ButtonState) == 0) {
            widgets.SetProperty(id, xpProperty_ButtonState, 1);
            if (widgets.Find(id) != nullptr) ReportState(id, 1);
        }
        return 1;
    // A push button only lights up now; Release sends the press.
    default: widgets.SetProperty(id, xpProperty_Hilited, 1); return 1;
    }
}

// Any other behaviour counts as a push button, matching the default case in PressDown.
bool IsPushButton(XPWidgetID id) {
    const intptr_t behavior = Get(id, xpProperty_ButtonBehavior);
    return behavior != xpButtonBehaviorCheckBox && behavior != xpButtonBehaviorRadioButton;
}

void TrackPointer(XPWidgetID id, const Widget &button, const XPMouseState_t &mouse) {
    const intptr_t inside = button.Contains(mouse.x, mouse.y) ? 1 : 0;
    // Set only when the pointer crosses the edge, so a drag within the button changes no property.
    if (Get(id, xpProperty_Hilited) != inside) TheHost().widgets.SetProperty(id, xpProperty_Hilited, inside);
}

void Release(XPWidgetID id, const XPMouseState_t &mouse) {
    WidgetTree &widgets = TheHost().widgets;
    widgets.SetProperty(id, xpProperty_Hilited, 0);
    Widget *button = widgets.Find(id);
    // Letting go outside the button cancels the press. The lookup comes after the highlight is
    // cleared, as that step may remove the button.
    if (button != nullptr && button->Contains(mouse.x, mouse.y))
        widgets.Send(id, xpMsg_PushButtonPressed, xpMode_UpChain, reinterpret_cast<intptr_t>(id), 0);
}

}  // namespace

int ButtonFunction(XPWidgetMessage message, XPWidgetID id, intptr_t param1, intptr_t /*param2*/) {
    Widget *button = TheHost().widgets.Find(id);
    if (button == nullptr) return 0;
    const bool mouse = message == xpMsg_MouseDown || message == xpMsg_MouseDrag || message == xpMsg_MouseUp;
    if (message == xpMsg_Draw) {
        DrawButton(id, *button);
        return 1;
    }
    // Must come before MouseAt, as param1 is read as a mouse state only for mouse messages.
    if (!mouse) return 0;
    // A disabled button swallows the mouse and does nothing.
    const XPMouseState_t *state = MouseAt(param1);
    if (!IsEnabled(id) || state == nullptr) return 1;
    if (message == xpMsg_MouseDown) return PressDown(id);
    // Check boxes and radio buttons did their work on mouse down, so drag and release are just
    // consumed.
    if (!IsPushButton(id)) return 1;
    if (message == xpMsg_MouseDrag) {
        TrackPointer(id, *button, *state);
    } else {
        Release(id, *state);
    }
    return 1;
}

}  // namespace simhost
