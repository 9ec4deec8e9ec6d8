#include "playback/playback_panel.h"

namespace tarnwick {

namespace {

int ReadNothing() { return 0; }
void ShowNothing(int) {}
void RefreshNothing() {}
void ReportNothing(PlaybackProblem) {}

PlaybackPanel CurrentPanel = {ReadNothing, ReadNothing, ReadNothing, ShowNothing, ShowNothing,
                              ShowNothing, ShowNothing, RefreshNothing, ReportNothing};

}  // namespace

void SetPlaybackPanel(const PlaybackPanel &panel) { CurrentPanel = panel; }

const PlaybackPanel &Panel() { return CurrentPanel; }

}  // namespace tarnwick
