#pragma once
// Runs the built frd program and collects what it says, for tests of its
// commands as a user meets them, and the files those tests make and read.
#include <cstdint>
#include <string>
#include <vector>

#include "process/program_run.h"
#include "process/temporary_folder.h"

namespace tarnwick::test {

using tarnwick::test::ProgramRun;
using tarnwick::test::TemporaryFolder;

ProgramRun RunFrd(const std::vector<std::string> &args);

std::vector<unsigned char> ReadBytes(const std::string &path);
void WriteBytes(const std::string &path, const std::vector<unsigned char> &bytes);
void WriteText(const std::string &path, const std::string &text);
bool Exists(const std::string &path);

// Records whose every byte is pseudo-random: every field takes values of
// every kind (NaN payloads, infinities, negative zero, odd integers).
std::vector<unsigned char> RandomRecords(int count, std::uint32_t seed);

// The real G1000 log of an SR22T flight in the test data.
std::string G1000LogPath();
// The log's lines split into trimmed cells (its data rows hold no quotes).
std::vector<std::vector<std::string>> ReadLogTable(const std::string &path);
int LogColumn(const std::vector<std::string> &names, const std::string &name);

}  // namespace tarnwick::test
