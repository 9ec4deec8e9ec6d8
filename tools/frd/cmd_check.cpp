// frd check: what would make playback of a data file misbehave.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "commands.h"
#include "data/data_file_name.h"
#include "common/flight_position.h"
#include "common/progress.h"
#include "record_columns.h"
#include "common/units.h"

namespace tarnwick::frd {

using namespace tarnwick::units;

using tarnwick::tools::Progress;

namespace {

using tarnwick::flight_position::kLongestStepMetres;
// The file dialog's name buffer holds 255 bytes and a terminator.
constexpr std::size_t kLongestListedName = 255;

// How often a problem occurs and where first (a data point number).
struct Finding {
    // FirstPoint means something only once Count is above zero. It counts from 1, as the control
    // window does, while the index handed to Note counts from 0.
    std::int64_t Count = 0, FirstPoint = 0;
    double Worst = 0.0;
    // The post-increment lets only the first call set FirstPoint: Note(49) on a fresh Finding
    // gives Count 1 and FirstPoint 50, and a later Note(60) raises Count alone. Callers that pass
    // no size leave Worst at 0.
    void Note(std::int64_t index, double size = 0.0) {
        if (Count++ == 0) FirstPoint = index + 1;
        Worst = std::max(Worst, size);
    }
};

using Position = tarnwick::flight_position::Position;

// Gathers its findings in one pass, so it keeps counts and one previous position however long the
// file is. Record must be fed the records in file order; Problems then turns the counts into text.
// The checker outlives the chunks, so a jump between the last record of one chunk and the first of
// the next is seen too.
class Checker {
public:
    // One Finding per column, at the same index as in RecordColumns(); Record and Problems both
    // rely on that pairing.
    Checker() : nonFinite_(RecordColumns().size()) {}

    void Record(const unsigned char *record, std::int64_t index) {
        const std::vector<RecordColumn> &columns = RecordColumns();
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (!std::isfinite(ReadValue(columns[c], record))) nonFinite_[c].Note(index);
        const Position p{ReadValue(*latitude_, record), ReadValue(*longitude_, record), ReadValue(*altitude_, record)};
        // Exactly 90 passes. A NaN compares false here and is counted only under its column above,
        // while an infinity is counted in both places.
        if (std::fabs(p.Latitude) > 90.0) badLatitude_.Note(index, std::fabs(p.Latitude));
        if (std::fabs(p.Longitude) > 180.0) badLongitude_.Note(index, std::fabs(p.Longitude));
        // A step is measured only between two positions that both pass IsOnTheGlobe, so a position
        // that fails adds no jump into it and none out of it.
        if (havePrevious_ && IsOnTheGlobe(p) && IsOnTheGlobe(previous_)) {
            const double step = tarnwick::flight_position::StepMetres(previous_, p);
            // The jump is noted at the record it lands on: a leap from data point 10 to data point
            // 11 is reported at 11.
            if (step > kLongestStepMetres) jumps_.Note(index, step);
        }
        // Stored even when the position failed the tests above, so a step is always taken from the
        // record directly before, 1/25 s earlier, which is the interval the limit is meant for.
        previous_ = p;
        havePrevious_ = true;
    }

    // An empty list means nothing was found, and RunCheck bases its exit code on that. Columns
    // come first, in table order, then latitude, longitude and jumps.
    std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        const std::vector<RecordColumn> &columns = RecordColumns();
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (nonFinite_[c].Count > 0)
                problems.push_back(columns[c].Name + ": " + Times(nonFinite_[c]) + " NaN or infinite" +
                                   FirstAt(nonFinite_[c]));
        if (badLatitude_.Count > 0)
            problems.push_back("latitude beyond 90 degrees " + Times(badLatitude_) + FirstAt(badLatitude_));
        if (badLongitude_.Count > 0)
            problems.push_back("longitude beyond 180 degrees " + Times(badLongitude_) + FirstAt(badLongitude_));
        if (jumps_.Count > 0) {
            char worst[64];
            std::snprintf(worst, sizeof worst, "; the largest %.0f m", jumps_.Worst);
            problems.push_back("position jumps farther than an aircraft flies in 1/25 s (" +
                               std::to_string(static_cast<int>(kLongestStepMetres)) + " m) " + Times(jumps_) +
                               FirstAt(jumps_) + worst);
        }
        return problems;
    }

private:
    static std::string Times(const Finding &f) { return std::to_string(f.Count) + (f.Count == 1 ? " time" : " times"); }
    static std::string FirstAt(const Finding &f) { return ", first at data point " + std::to_string(f.FirstPoint); }

    // Record dereferences these three without a test, and FindRecordColumn gives null for a name
    // it does not know, so the names must stay in the column table.
    const RecordColumn *latitude_ = FindRecordColumn("Latitude");
    const RecordColumn *longitude_ = FindRecordColumn("Longitude");
    const RecordColumn *altitude_ = FindRecordColumn("Altitude");
    std::vector<Finding> nonFinite_;
    Finding badLatitude_, badLongitude_, jumps_;
    // Holds a real position only once havePrevious_ is set; without that flag the first record
    // would be measured against the zero position.
    Position previous_{};
    bool havePrevious_ = false;
};

// Names the file dialog lists, by the plug-in's own rule.
std::vector<std::string> NameProblems(const std::string &path) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::vector<std::string> problems;
    if (!tarnwick::IsDataFileName(name.c_str()))
        problems.push_back("the file dialog does not list \"" + name +
                           "\": only names ending in \".frd\" (in any case)");
    // The size is in bytes, not characters: a name of 255 bytes passes and one of 256 is reported.
    // This test does not depend on the one above, so one name can give two problems.
    if (name.size() > kLongestListedName)
        problems.push_back("the name is longer than the file dialog takes (" + std::to_string(kLongestListedName) +
                           " bytes)");
    return problems;
}

}  // namespace

int RunCheck(Arguments &args) {
    const std::string path = args.Positional("FILE");
    args.Finish();
    RecordFileReader file(path);
    std::vector<std::string> problems = NameProblems(path);
    // These tests need only the counts the reader already has. Their messages come after those on
    // the name and before those on the values, which is the order of printing.
    if (file.Records() == 0) problems.push_back("no whole record: nothing to play");
    if (file.TrailingBytes() > 0)
        problems.push_back(std::to_string(file.TrailingBytes()) +
                           " bytes after the last whole record (a partial record)");
    if (file.Records() > kPluginRecordLimit)
        problems.push_back(std::to_string(file.Records()) + " records: the plug-in loads only the first " +
                           std::to_string(kPluginRecordLimit));
    Checker checker;
    Progress progress("checking " + path, file.Records());
    // Both ends of the range are included, hence Records() - 1. `at` is the file index of the
    // chunk's first record, so with `at` 1000 the record at i = 5 has index 1005 and is reported
    // as data point 1006.
    ForEachChunk(file, {0, file.Records() - 1}, [&](const unsigned char *chunk, std::int64_t count, std::int64_t at) {
        for (std::int64_t i = 0; i < count; ++i) checker.Record(chunk + i * kRecordSize, at + i);
        progress.Update(at + count);
    });
    for (std::string &problem : checker.Problems()) problems.push_back(std::move(problem));
    for (const std::string &problem : problems) std::printf("%s: %s\n", path.c_str(), problem.c_str());
    if (problems.empty())
        std::printf("%s: clean, %lld records\n", path.c_str(), static_cast<long long>(file.Records()));
    return problems.empty() ? 0 : 1;
}

// The step limit in the help comes from the constant that Record tests, so the two stay equal. The
// 250000 is plain text, and a change of kPluginRecordLimit does not reach it.
const Command kCheckCommand = {
    "check",
    "what would make playback misbehave",
    "usage: frd check FILE\n"
    "Reports a partial record at the end, more records than the plug-in loads (250000), NaN or\n"
    "infinite values, latitudes or longitudes out of range, position jumps farther than an aircraft\n"
    "flies in 1/25 s (" +
        std::to_string(static_cast<int>(tarnwick::flight_position::kLongestStepMetres)) +
        " m), and a file name the file dialog does not list. Exit code 0 only when\n"
        "the file is clean.\n",
    {},
    RunCheck,
    nullptr,
    {}};

}  // namespace tarnwick::frd
