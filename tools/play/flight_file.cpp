/*
 * Loads a flight data file into memory and picks single fields out of its fixed-size records.
 * FlightFile::Read checks the path and size first, so that each failure gets its own reason, then
 * reads the whole records up to the limit. The constructor trims the bytes once more, for callers
 * that bring their own. Records are not decoded on loading: ReadRecord does that on each request,
 * through LittleEndian, DoubleAt and FloatAt.
 */
#include "flight_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace tarnwick::play {
namespace {

// Record offsets (bytes) of the fields read here.
constexpr std::size_t kLatitude = 0, kLongitude = 8, kAltitude = 16;
constexpr std::size_t kPitch = 40, kRoll = 44, kHeading = 48;
constexpr std::size_t kAileron = 52, kElevator = 56, kRudder = 60, kVerticalSpeed = 68;
// These offsets are not multiples of four, so the fields cannot be read through a float pointer.
constexpr std::size_t kLeftSpoiler = 101, kRightSpoiler = 105;
constexpr std::size_t kFlaps = 72, kLandingGear = 76;
// Each engine's values sit together in its own block: the throttle of engine index 2 is at 112 + 2
// * 40 + 28 = 220.
constexpr std::size_t kEngineBlocks = 112, kEngineBlockSize = 40, kN1InBlock = 0, kThrottleInBlock = 28;
constexpr std::size_t kFuelFlowInBlock = 20, kEgtInBlock = 24;
constexpr std::size_t kFlapRatio = 280, kIndicatedAirspeed = 312;
// The three fuel masses follow one another at 712, 716 and 720, right before the jettison mass.
constexpr std::size_t kFixedMass = 708, kFuelMass1 = 712, kJettisonMass = 724;

// Takes the bytes from the last to the first, so the result does not depend on the host's byte
// order: 34 12 (hex) gives 1234 hex. A count above 8 would shift the leading bytes out.
std::uint64_t LittleEndian(const unsigned char *bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

double DoubleAt(const unsigned char *record, std::size_t offset) {
    const std::uint64_t bits = LittleEndian(record + offset, 8);
    double value;
    // Copies the bit pattern; a pointer cast would break the aliasing rules. The stored value is
    // kept exactly, NaN included.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float FloatAt(const unsigned char *record, std::size_t offset) {
    const auto bits = static_cast<std::uint32_t>(LittleEndian(record + offset, 4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string Reason(const std::error_code &error) { return error.message(); }

}  // namespace

// Takes no length, so the caller must provide a full record; the last byte read here is at offset
// 727.
RecordedValues ReadRecord(const unsigned char *record) {
    RecordedValues values;
    values.latitude = DoubleAt(record, kLatitude);
    values.longitude = DoubleAt(record, kLongitude);
    values.altitudeFeet = DoubleAt(record, kAltitude);
    values.pitch = FloatAt(record, kPitch);
    values.roll = FloatAt(record, kRoll);
    values.heading = FloatAt(record, kHeading);
    values.aileron = FloatAt(record, kAileron);
    values.elevator = FloatAt(record, kElevator);
    values.rudder = FloatAt(record, kRudder);
    values.verticalSpeed = FloatAt(record, kVerticalSpeed);
    values.leftSpoiler = FloatAt(record, kLeftSpoiler);
    values.rightSpoiler = FloatAt(record, kRightSpoiler);
    values.flaps = FloatAt(record, kFlaps);
    values.landingGear = FloatAt(record, kLandingGear);
    values.flapRatio = FloatAt(record, kFlapRatio);
    values.indicatedAirspeed = FloatAt(record, kIndicatedAirspeed);
    for (int engine = 0; engine < kEngines; ++engine) {
        const std::size_t block = kEngineBlocks + kEngineBlockSize * static_cast<std::size_t>(engine);
        values.n1[engine] = FloatAt(record, block + kN1InBlock);
        values.throttle[engine] = FloatAt(record, block + kThrottleInBlock);
        values.fuelFlow[engine] = FloatAt(record, block + kFuelFlowInBlock);
        values.egt[engine] = FloatAt(record, block + kEgtInBlock);
    }
    values.fixedMass = FloatAt(record, kFixedMass);
    for (std::size_t tank = 0; tank < 3; ++tank) values.fuelMass[tank] = FloatAt(record, kFuelMass1 + 4 * tank);
    values.jettisonMass = FloatAt(record, kJettisonMass);
    return values;
}

FlightFile::FlightFile(std::string path, std::vector<unsigned char> bytes, std::uint64_t fileSize)
    : path_(std::move(path)), bytes_(std::move(bytes)), fileSize_(fileSize) {
    // Uses the member, as the parameter has been moved from. Of 2000 bytes, two records (1544
    // bytes) stay and the rest is dropped, which lets DataPoints divide without a remainder.
    // fileSize_ keeps the size as given.
    const std::size_t whole = std::min(bytes_.size() / kRecordSize, kMaxDataPoints);
    bytes_.resize(whole * kRecordSize);
}

FlightFile FlightFile::Read(const std::string &path) {
    std::error_code error;
    // The overload with an error code reports through the returned status instead of throwing, so
    // the reasons below are the ones the user sees.
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) throw std::runtime_error("no such file");
    if (fs::is_directory(status)) throw std::runtime_error("is a folder, not a flight data file");
    if (!fs::is_regular_file(status)) throw std::runtime_error("is not a regular file");
    const std::uint64_t size = fs::file_size(path, error);
    if (error) throw std::runtime_error("cannot read its size: " + Reason(error));
    // Tested before opening, so from here on at least one whole record is wanted.
    if (size < kRecordSize)
        throw std::runtime_error("holds no data point (" + std::to_string(size) + " bytes; a data point is 772 bytes)");
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot be opened for reading");
    // A partial record at the end and records past the limit are not read at all; the most held is
    // 250000 * 772 = 193000000 bytes.
    const std::uint64_t wanted = std::min<std::uint64_t>(size / kRecordSize, kMaxDataPoints) * kRecordSize;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(wanted));
    in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a read error as well as a file that became shorter after its size was taken.
    if (static_cast<std::uint64_t>(in.gcount()) != wanted) throw std::runtime_error("could not be read to its end");
    // Passes on the size on disk, not the bytes kept, so FileSize can be larger than the records
    // held.
    return FlightFile(path, std::move(bytes), size);
}

}  // namespace tarnwick::play
