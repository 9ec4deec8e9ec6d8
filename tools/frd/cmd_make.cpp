// frd make: a data file from CSV whose header names the columns.
#include <cstdio>
#include <fstream>

#include "commands.h"
#include "csv_records.h"
#include "failure.h"
#include "common/progress.h"

namespace tarnwick::frd {

using tarnwick::tools::Progress;

// Rows go to the output as they are parsed, but Commit runs only after ReadCsvRecords has
// returned. A bad cell in the last row throws past it, so the target is not replaced.
int RunMake(Arguments &args) {
    const std::string input = args.Positional("CSV");
    const std::string output = args.RequiredOption("-o");
    args.Finish();
    InputText in = OpenInput(input);
    CommandOutput out(args, output, {input});
    Progress progress("making " + out.Name(), in.Bytes);
    std::int64_t written = 0;
    const std::int64_t records = ReadCsvRecords(in.Stream(), [&](const unsigned char *record) {
        out.Write(record, kRecordSize);
        // Reports on every 1024th row, as the mask is zero only for multiples of 1024. Standard
        // input has Bytes = -1 and is left out. The good() test matters because tellg() on a
        // stream already at its end would set its fail bit.
        if ((++written & 1023) == 0 && in.Bytes > 0 && in.Stream().good())
            progress.Update(static_cast<std::int64_t>(in.Stream().tellg()));
    });
    out.Commit();
    WarnAboutLength(records);
    std::fprintf(out.Report(), "wrote %lld records to %s\n", static_cast<long long>(records), out.Name().c_str());
    return 0;
}

const Command kMakeCommand = {
    "make",
    "a data file from CSV",
    std::string("usage: frd make CSV -o FILE\n"
                "The reverse of dump: the CSV's first line names the columns (any subset of the fields, in any\n"
                "order); fields it does not name are 0. A bad value, an unknown column or a short row is an\n"
                "error naming the line and column, and nothing is written. CSV as RFC 4180 has it: quoted\n"
                "cells may hold commas, doubled quotes and line breaks. CSV - reads standard input.\n") +
        kOutputHelp,
    {"-o"},
    RunMake,
    FieldListHelp,
    {"--force"}};

}  // namespace tarnwick::frd
