// frd make: a data file from CSV whose header names the columns.
#include <cstdio>
#include <fstream>

#include "atomic_file.h"
#include "commands.h"
#include "csv_records.h"
#include "failure.h"
#include "progress.h"

namespace frd {

int RunMake(Arguments &args) {
    const std::string input = args.Positional("CSV");
    const std::string output = args.RequiredOption("-o");
    args.Finish();
    std::ifstream in = OpenInput(input);
    in.seekg(0, std::ios::end);
    const std::int64_t size = static_cast<std::int64_t>(in.tellg());
    in.seekg(0);
    AtomicFile out(output);
    Progress progress("making " + output, size);
    std::int64_t written = 0;
    const std::int64_t records = ReadCsvRecords(in, [&](const unsigned char *record) {
        out.Write(record, kRecordSize);
        if ((++written & 1023) == 0 && in.good()) progress.Update(static_cast<std::int64_t>(in.tellg()));
    });
    out.Commit();
    std::printf("wrote %lld records to %s\n", static_cast<long long>(records), output.c_str());
    return 0;
}

}  // namespace frd
