#include "plausibility.h"

#include <cmath>
#include <cstdio>

#include "simulator_values.h"

namespace tarnwick_play {
namespace {

constexpr double kEarthRadiusMetres = 6371000.0;
constexpr double kPi = 3.14159265358979323846;

std::string Describe(std::size_t point, const char *what, double value) {
    char text[160];
    std::snprintf(text, sizeof text, "data point %zu has %s %.6g", point, what, value);
    return text;
}

std::string PositionFault(std::size_t point, const RecordedValues &record) {
    if (!std::isfinite(record.latitude) || std::fabs(record.latitude) > 90.0)
        return Describe(point, "latitude", record.latitude) + " (not within -90 to 90)";
    if (!std::isfinite(record.longitude) || std::fabs(record.longitude) > 180.0)
        return Describe(point, "longitude", record.longitude) + " (not within -180 to 180)";
    if (!std::isfinite(record.altitudeFeet)) return Describe(point, "altitude", record.altitudeFeet);
    return "";
}

// Great-circle distance between two positions (haversine), plus the climb.
double StepMetres(const RecordedValues &from, const RecordedValues &to) {
    const double toRadians = kPi / 180.0;
    const double dLat = (to.latitude - from.latitude) * toRadians;
    const double dLon = (to.longitude - from.longitude) * toRadians;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(from.latitude * toRadians) *
                                                                    std::cos(to.latitude * toRadians) *
                                                                    std::sin(dLon / 2) * std::sin(dLon / 2);
    const double ground = 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::fmin(1.0, a)));
    const double climb = (to.altitudeFeet - from.altitudeFeet) * kMetresPerFoot;
    return std::sqrt(ground * ground + climb * climb);
}

}  // namespace

std::string FindImplausibility(const FlightFile &flight) {
    const double longestStep = kFastestMetresPerSecond * kSecondsPerDataPoint;
    RecordedValues previous;
    for (std::size_t point = 0; point < flight.DataPoints(); ++point) {
        const RecordedValues record = flight.Record(point);
        std::string fault = PositionFault(point, record);
        if (!fault.empty()) return fault;
        if (point > 0) {
            const double step = StepMetres(previous, record);
            if (step > longestStep) {
                char text[200];
                std::snprintf(text, sizeof text,
                              "data point %zu lies %.0f m from the one before: no aircraft flies that in 1/25 s",
                              point, step);
                return text;
            }
        }
        previous = record;
    }
    return "";
}

}  // namespace tarnwick_play
