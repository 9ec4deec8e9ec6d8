#pragma once
// Geometry of the host's scroll bars, sliders and progress tracks.
//
// Along the track, from its minimum end (the left, or the bottom of a vertical
// track): the down button, the down page area, the thumb, the up page area and
// the up button. A scroll bar has buttons of kTrackButtonSize and a thumb of
// kTrackThumbSize (both shrunk to fit a short track), a slider only the thumb,
// a progress track neither. The thumb sits where the value puts it between
// the minimum and the maximum.
namespace simhost {

constexpr int kTrackButtonSize = 16;
constexpr int kTrackThumbSize = 16;

struct TrackMetrics {
    bool vertical = false;
    int downButton = 0, downPage = 0, thumb = 0, upPage = 0, upButton = 0;
};

// (x1, y1, x2, y2) = (left, bottom, right, top); vertical when taller than wide.
TrackMetrics MeasureTrack(int x1, int y1, int x2, int y2, int min, int max, int value, int style);

}  // namespace simhost
