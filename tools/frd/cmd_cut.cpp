// frd cut: a segment of a data file, as the plug-in's Save Segment writes it.
#include <cstdio>

#include "commands.h"
#include "common/progress.h"

namespace tarnwick::frd {

using tarnwick::tools::Progress;

int RunCut(Arguments &args) {
    const std::string input = args.Positional("FILE");
    const std::string output = args.RequiredOption("-o");
    args.Finish();
    RecordFileReader file(input);
    const RecordRange range = PointRange(args, file.Records(), true);
    // A cut may replace its own source: the segment is written whole
    // before it takes the file's place.
    CommandOutput out(args, output, {});
    Progress progress("cutting " + input, range.Count());
    ForEachChunk(file, range, [&](const unsigned char *chunk, std::int64_t count, std::int64_t at) {
        out.Write(chunk, static_cast<std::size_t>(count) * kRecordSize);
        progress.Update(at + count - range.First);
    });
    out.Commit();
    WarnAboutLength(range.Count());
    std::fprintf(out.Report(), "wrote data points %lld to %lld (%lld records) to %s\n",
                 static_cast<long long>(range.First + 1), static_cast<long long>(range.Last + 1),
                 static_cast<long long>(range.Count()), out.Name().c_str());
    return 0;
}

const Command kCutCommand = {
    "cut",
    "a segment of a data file",
    std::string("usage: frd cut FILE --from N --to M -o OUT\n"
                "Writes data points N to M (counted from 1, as the control window counts them) record for\n"
                "record, as the plug-in's Save Segment writes the segment marked from N to M.\n") +
        kOutputHelp,
    {"--from", "--to", "-o"},
    RunCut,
    nullptr,
    {"--force"}};

}  // namespace tarnwick::frd
