/*
 * Walks a flight's records in order and returns, as text, the first reason to doubt them. Each
 * record's own position is vetted before its distance from the one before is taken, so that
 * distance is never computed from a NaN or an impossible latitude. An empty text means no reason
 * was found, which is also what a flight without data points gets.
 */
#include "plausibility.h"

#include <cmath>
#include <cstdio>

#include "common/flight_position.h"
#include "simulator_values.h"

namespace tarnwick::play {
namespace {

std::string Describe(std::size_t point, const char *what, double value) {
    char text[160];
    std::snprintf(text, sizeof text, "data point %zu has %s %.6g", point, what, value);
    return text;
}

std::string PositionFault(std::size_t point, const RecordedValues &record) {
    // The finite test is needed beside the range test: a NaN compares false with 90 and would pass
    // as a latitude.
    if (!std::isfinite(record.latitude) || std::fabs(record.latitude) > 90.0)
        return Describe(point, "latitude", record.latitude) + " (not within -90 to 90)";
    if (!std::isfinite(record.longitude) || std::fabs(record.longitude) > 180.0)
        return Describe(point, "longitude", record.longitude) + " (not within -180 to 180)";
    if (!std::isfinite(record.altitudeFeet)) return Describe(point, "altitude", record.altitudeFeet);
    return "";
}

tarnwick::flight_position::Position PositionOf(const RecordedValues &record) {
    return {record.latitude, record.longitude, record.altitudeFeet};
}

}  // namespace

std::string FindImplausibility(const FlightFile &flight) {
    RecordedValues previous;
    for (std::size_t point = 0; point < flight.DataPoints(); ++point) {
        const RecordedValues record = flight.Record(point);
        std::string fault = PositionFault(point, record);
        if (!fault.empty()) return fault;
        if (point > 0) {
            const double step = tarnwick::flight_position::StepMetres(PositionOf(previous), PositionOf(record));
            if (step > tarnwick::flight_position::kLongestStepMetres) {
                char text[200];
                std::snprintf(text, sizeof text,
                              "data point %zu lies %.0f m from the one before: no aircraft flies that in 1/25 s", point,
                              step);
                return text;
            }
        }
        // Kept only after the record has passed, so the next step starts from a vetted position.
        previous = record;
    }
    return "";
}

}  // namespace tarnwick::play
