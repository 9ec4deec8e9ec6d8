// flight.png through PLplot (its cairo PNG driver): the ground track on the
// left, altitude and airspeed over time on the right.
#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "pictures.h"
#include "common/units.h"

namespace tarnwick::play {

using namespace tarnwick::units;
namespace {

// Sets the stride in Thin and is not a strict cap: 7999 samples give a stride of 1 and are all
// kept, while 8000 give 2 and leave 4001 with the last one.
constexpr std::size_t kMostPoints = 4000;  // enough for the eye, quick to draw

// Carries the message from the callback, which has no parameter for caller data, to
// WriteFlightPlot. It is shared by the whole program, so plots must be drawn one at a time.
std::string plotError;

// PLplot would end the program on an error; the error becomes an exception instead.
int KeepRunning(PLCHAR_VECTOR message) {
    plotError = message != nullptr ? message : "PLplot failed";
    return 1;
}

// Parallel arrays: one index is one sample in all five, and PLplot takes x and y as separate
// arrays.
struct Series {
    std::vector<PLFLT> time, latitude, longitude, altitude, airspeed;
};

// Every n-th sample (and the last), non-finite values replaced by the one before.
Series Thin(const std::vector<FlightSample> &samples) {
    Series series;
    // The minimum of 1 keeps the remainder below from dividing by zero when there are fewer than
    // kMostPoints samples.
    const std::size_t every = std::max<std::size_t>(1, samples.size() / kMostPoints);
    FlightSample previous = samples.front();
    const auto finite = [](double value, double fallback) { return std::isfinite(value) ? value : fallback; };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The last sample is kept even off the stride, so the red mark sits where the flight
        // really ends.
        if (i % every != 0 && i + 1 != samples.size()) continue;
        FlightSample sample = samples[i];
        sample.latitude = finite(sample.latitude, previous.latitude);
        sample.longitude = finite(sample.longitude, previous.longitude);
        sample.altitudeFeet = finite(sample.altitudeFeet, previous.altitudeFeet);
        sample.airspeedKnots = finite(sample.airspeedKnots, previous.airspeedKnots);
        series.time.push_back(sample.seconds - samples.front().seconds);
        series.latitude.push_back(sample.latitude);
        series.longitude.push_back(sample.longitude);
        series.altitude.push_back(sample.altitudeFeet);
        series.airspeed.push_back(sample.airspeedKnots);
        // Stores the repaired sample, so a run of bad values repeats the last good one.
        previous = sample;
    }
    return series;
}

struct Range {
    PLFLT low, high;
};

// Widens the span by margin at each end. The least span keeps a flat series from giving an empty
// window: a constant 5000 ft with margin 0.08 and least 1 becomes 4999.42 to 5000.58.
Range RangeOf(const std::vector<PLFLT> &values, double margin, double least) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    double from = std::isfinite(*low) ? *low : 0, to = std::isfinite(*high) ? *high : 1;
    const double span = std::max(to - from, least);
    const double middle = (from + to) / 2;
    return {middle - span * (0.5 + margin), middle + span * (0.5 + margin)};
}

// A tick spacing of 1, 2 or 5 times a power of ten giving at most about four labels.
PLFLT NiceStep(double span) {
    // Needs a positive span, which RangeOf's least ensures. A span of 0.11 gives rough 0.0275 and
    // power 0.01, so the step is 0.05; a span of 30 gives rough 7.5, passes all three steps and
    // ends at 10.
    const double rough = span / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double step : {1.0, 2.0, 5.0})
        if (step * power >= rough) return step * power;
    return 10 * power;
}

void PlotGroundTrack(const Series &series) {
    Range longitude = RangeOf(series.longitude, 0.05, 1e-4);
    Range latitude = RangeOf(series.latitude, 0.05, 1e-4);
    // Equal scale on the ground: a degree of longitude is cos(latitude) as long as one of latitude.
    const double shrink = std::max(std::cos((latitude.low + latitude.high) / 2 * kPi / 180.0), 0.01);
    // Both lengths are now in degrees of latitude, so they can be compared.
    const double width = (longitude.high - longitude.low) * shrink, height = latitude.high - latitude.low;
    // The shorter side grows equally at both ends until the lengths match; nothing is cut off. A
    // width of 2 and height of 1 add 0.5 above and below.
    if (width > height) {
        const double grow = (width - height) / 2;
        latitude = {latitude.low - grow, latitude.high + grow};
    } else {
        // Dividing by shrink turns the length back into degrees of longitude: at 60 degrees north,
        // where shrink is 0.5, a shortfall of 1 adds 1 degree on each side.
        const double grow = (height - width) / 2 / shrink;
        longitude = {longitude.low - grow, longitude.high + grow};
    }
    plprec(1, 3);
    // The viewport must be set before plwind, which maps the ranges onto the current one.
    plvpas(0.10, 0.52, 0.10, 0.88,
           static_cast<PLFLT>(latitude.high - latitude.low) /
               static_cast<PLFLT>((longitude.high - longitude.low) * shrink));
    plwind(longitude.low, longitude.high, latitude.low, latitude.high);
    plcol0(15);
    plbox("bcnstg", NiceStep(longitude.high - longitude.low), 0, "bcnstvg", NiceStep(latitude.high - latitude.low), 0);
    pllab("Longitude (degrees)", "", "Ground track (green: start, red: end)");
    plmtex("l", 6.0, 0.5, 0.5, "Latitude (degrees)");
    plcol0(9);
    plwidth(2);
    plline(static_cast<PLINT>(series.longitude.size()), series.longitude.data(), series.latitude.data());
    plwidth(1);
    plcol0(3);
    plssym(0, 1.6);
    plpoin(1, series.longitude.data(), series.latitude.data(), 17);
    plcol0(1);
    // Drawn after the start mark, so it lies on top when a flight ends where it began.
    plpoin(1, &series.longitude.back(), &series.latitude.back(), 17);
    // Returns to automatic label precision, which would otherwise stay at three decimals for the
    // plots that follow.
    plprec(0, 0);
}

void PlotOverTime(const std::vector<PLFLT> &time, const std::vector<PLFLT> &values, PLFLT bottom, PLFLT top,
                  const char *label, const char *title, int colour) {
    plvpor(0.62, 0.97, bottom, top);
    // The least of one second gives a single sample a window from -0.5 to 0.5.
    const Range span = RangeOf(time, 0.0, 1.0);
    const Range range = RangeOf(values, 0.08, 1.0);
    plwind(span.low, span.high, range.low, range.high);
    plcol0(15);
    plbox("bcnstg", 0, 0, "bcnstvg", 0, 0);
    pllab("Time (s)", label, title);
    plcol0(colour);
    plwidth(2);
    plline(static_cast<PLINT>(time.size()), time.data(), values.data());
    plwidth(1);
}

}  // namespace

void WriteFlightPlot(const std::vector<FlightSample> &samples, const std::string &title,
                     const std::filesystem::path &path) {
    // Thin reads the first sample unconditionally and relies on this test.
    if (samples.empty()) throw std::runtime_error("no data points to plot");
    const Series series = Thin(samples);
    plotError.clear();
    plsexit(KeepRunning);
    // Device, file name, page size and colours must all be set before plinit, which starts the
    // device with them.
    plsdev("pngcairo");
    plsfnam(path.string().c_str());
    plspage(0, 0, kPlotWidth, kPlotHeight, 0, 0);
    plscolbg(255, 255, 255);
    plscol0(15, 40, 40, 40);   // axes and labels: dark on the white page
    plscol0(9, 30, 90, 200);   // altitude and track
    plscol0(2, 215, 100, 20);  // airspeed
    plscol0(3, 20, 160, 60);   // start
    plscol0(1, 210, 30, 30);   // end
    plinit();
    if (!plotError.empty()) {
        plend();
        throw std::runtime_error("cannot draw flight.png: " + plotError);
    }
    pladv(0);
    plschr(0, 0.6);
    // A viewport over the whole page centres the title on it; each plot then sets its own.
    plvpor(0, 1, 0, 1);
    plwind(0, 1, 0, 1);
    plcol0(15);
    plmtex("t", -2.0, 0.5, 0.5, ("Tarnwick playback of " + title).c_str());
    PlotGroundTrack(series);
    PlotOverTime(series.time, series.altitude, 0.58, 0.88, "Altitude (ft)", "Altitude", 9);
    PlotOverTime(series.time, series.airspeed, 0.10, 0.40, "Indicated airspeed (kt)", "Airspeed", 2);
    // Ending PLplot finishes the file, so the error is looked at once more afterwards.
    plend();
    if (!plotError.empty()) throw std::runtime_error("cannot draw flight.png: " + plotError);
}

}  // namespace tarnwick::play
