/*
 * Keeps the callbacks playback shows through, do-nothing ones until a panel is set.
 */
#include "playback/playback_panel.h"

namespace tarnwick {

namespace {

void ShowNothing(int) {}
void RefreshNothing() {}
void ReportNothing(PlaybackProblem) {}

PlaybackPanel CurrentPanel = {ShowNothing, ShowNothing, ShowNothing, ShowNothing, RefreshNothing, ReportNothing};

}  // namespace

// Copies all six pointers; a null one would replace its do-nothing default.
void SetPlaybackPanel(const PlaybackPanel &panel) { CurrentPanel = panel; }

const PlaybackPanel &Panel() { return CurrentPanel; }

}  // namespace tarnwick
