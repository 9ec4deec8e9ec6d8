// Pieces the subcommands share: data point ranges and writing tracks.
#include <algorithm>

#include "atomic_file.h"
#include "commands.h"
#include "failure.h"
#include "progress.h"
#include "track.h"

namespace frd {

RecordRange PointRange(const Arguments &args, std::int64_t records, bool required) {
    if (required) {
        args.RequiredOption("--from");
        args.RequiredOption("--to");
    }
    const std::int64_t from = args.Number("--from", 1);
    const std::int64_t to = args.Number("--to", records);
    if (records == 0 && !args.Option("--from") && !args.Option("--to")) return {0, -1};
    if (from < 1 || from > records)
        throw Failure("--from " + std::to_string(from) + " is not a data point of the file (1 to " +
                      std::to_string(records) + ")");
    if (to < from || to > records)
        throw Failure("--to " + std::to_string(to) + " must lie between --from and the last data point (" +
                      std::to_string(records) + ")");
    return {from - 1, to - 1};
}

std::ifstream OpenInput(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot open " + path);
    return in;
}

std::int64_t WriteTrackFile(const Track &track, const std::string &path) {
    RequireReasonableLength(track);
    AtomicFile out(path);
    const std::int64_t total = static_cast<std::int64_t>(CountResampledRows(track.Samples));
    Progress progress("writing " + path, total);
    std::int64_t written = 0;
    WriteTrackRecords(track, [&](const unsigned char *record) {
        out.Write(record, kRecordSize);
        if ((++written & 1023) == 0) progress.Update(written);
    });
    out.Commit();
    return written;
}

}  // namespace frd
