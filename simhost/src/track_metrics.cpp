/*
 * Divides a track's length into buttons, thumb and two page areas, working in 64 bits and
 * narrowing to int at the end.
 */
#include "track_metrics.h"

#include <algorithm>
#include <cmath>

#include "XPUIGraphics.h"

namespace simhost {

TrackMetrics MeasureTrack(int x1, int y1, int x2, int y2, int min, int max, int value, int style) {
    TrackMetrics metrics;
    const long long width = static_cast<long long>(x2) - x1;
    const long long height = static_cast<long long>(y2) - y1;
    metrics.vertical = height > width;
    const long long length = std::clamp(metrics.vertical ? height : width, 0LL, 1LL << 30);

    const long long button = style == xpTrack_ScrollBar ? std::min<long long>(kTrackButtonSize, length / 2) : 0;
    const long long thumb = style == xpTrack_Progress ? 0 : std::min<long long>(kTrackThumbSize, length - 2 * button);
    // A 200 wide, 10 high scroll bar with range 0 to 100 and value 25 has free = 200 - 32 - 16 =
    // 152, so downPage is 38 and upPage 114.
    const long long free = length - 2 * button - thumb;

    // An empty range keeps the ratio at 0 and avoids a division by zero.
    double ratio = 0;
    if (max != min) ratio = (static_cast<double>(value) - min) / (static_cast<double>(max) - min);
    ratio = std::clamp(ratio, 0.0, 1.0);
    const long long downPage = std::llround(static_cast<double>(free) * ratio);

    metrics.downButton = static_cast<int>(button);
    metrics.upButton = static_cast<int>(button);
    metrics.thumb = static_cast<int>(thumb);
    metrics.downPage = static_cast<int>(downPage);
    // Taken as the remainder, so that rounding cannot make the parts miss the full length.
    metrics.upPage = static_cast<int>(free - downPage);
    return metrics;
}

}  // namespace simhost
