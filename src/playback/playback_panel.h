#pragma once
// What playback shows on the windows that drive it. The windows fill it in
// when they are built; until then playback shows nothing.

namespace tarnwick {

// The problems playback reports to the user.
enum class PlaybackProblem {
    NoDataFile,
    NoDataPoints,
    SegmentRange,
    FileCutShort,  // the loaded file lost records while mapped: it was closed
};

struct PlaybackPanel {
    void (*ShowCurrentPoint)(int point);  // the position shown, records
    void (*ShowProgress)(int percent);    // the position in the file, 0 to 100
    void (*ShowSegmentStart)(int mark);   // the segment's first record, 1-based
    void (*ShowSegmentEnd)(int mark);     // the segment's last record, 1-based
    void (*RefreshDataWindows)();         // shows ShownRecord() in the data windows
    void (*ReportProblem)(PlaybackProblem problem);
};

// Playback shows on panel from now on.
void SetPlaybackPanel(const PlaybackPanel &panel);
// The panel set last, or one that shows nothing.
const PlaybackPanel &Panel();

}  // namespace tarnwick
