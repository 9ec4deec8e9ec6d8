#pragma once
// A flight data file as the tool reads it: the whole file's bytes, and the
// fields the checks need, read at their documented offsets in the 772-byte
// little-endian record. This is the tool's own reader, independent of the
// plug-in's decoder, so that a decoding fault in the plug-in shows up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick::play {

constexpr std::size_t kRecordSize = 772;
constexpr int kEngines = 4;
// The plug-in holds at most this many data points of a file.
constexpr std::size_t kMaxDataPoints = 250000;

// The fields of one record the checks and pictures use, as stored.
struct RecordedValues {
    double latitude = 0, longitude = 0, altitudeFeet = 0;
    float pitch = 0, roll = 0, heading = 0;
    float aileron = 0, elevator = 0, rudder = 0;  // control deflections, degrees
    float verticalSpeed = 0;                      // m/s
    float leftSpoiler = 0, rightSpoiler = 0;      // degrees
    float flaps = 0, landingGear = 0, flapRatio = 0, indicatedAirspeed = 0;
    float throttle[kEngines] = {}, n1[kEngines] = {};
    float fuelFlow[kEngines] = {}, egt[kEngines] = {};        // as recorded: fuel flow (÷ 12000 to kg/s), EGT in °C
    float fixedMass = 0, fuelMass[3] = {}, jettisonMass = 0;  // kilograms
};

RecordedValues ReadRecord(const unsigned char *record);

class FlightFile {
public:
    // Reads the file; throws std::runtime_error with a one-line reason when it
    // is missing, a folder, unreadable or holds no whole data point.
    static FlightFile Read(const std::string &path);
    // From bytes already in memory (tests, benchmarks).
    FlightFile(std::string path, std::vector<unsigned char> bytes, std::uint64_t fileSize);

    const std::string &Path() const { return path_; }
    // Whole records the plug-in will load (the file's count, at most kMaxDataPoints).
    std::size_t DataPoints() const { return bytes_.size() / kRecordSize; }
    std::uint64_t FileSize() const { return fileSize_; }
    RecordedValues Record(std::size_t index) const { return ReadRecord(bytes_.data() + index * kRecordSize); }

private:
    std::string path_;
    std::vector<unsigned char> bytes_;
    std::uint64_t fileSize_ = 0;
};

}  // namespace tarnwick::play
