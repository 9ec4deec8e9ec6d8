#pragma once
// What playback reads from and shows on the windows that drive it. The
// windows fill it in when they are built; until then playback reads zeros
// and shows nothing.

namespace tarnwick {

// The problems playback reports to the user.
enum class PlaybackProblem { NoDataFile, NoDataPoints, SegmentRange };

struct PlaybackPanel {
    int (*ReadTimeMultiplier)();
    int (*ReadSkipIncrement)();
    int (*IsLoopingOn)();
    void (*ShowCurrentPoint)(int point);
    void (*ShowProgress)(int percent);
    void (*ShowSegmentStart)(int mark);
    void (*ShowSegmentEnd)(int mark);
    // Shows the decoded current record in the data windows.
    void (*RefreshDataWindows)();
    void (*ReportProblem)(PlaybackProblem problem);
};

void SetPlaybackPanel(const PlaybackPanel &panel);
// The panel set last, or one that reads zeros and shows nothing.
const PlaybackPanel &Panel();

}  // namespace tarnwick
