/*
 * Runs the frd program and moves whole files between disk and memory for the tests. Bytes are read
 * and written in binary mode, so nothing is translated on the way and results can be compared
 * exactly. Random records come from a seed, which lets a test rebuild the same data. A log can
 * also be read as a table of trimmed cells, in which a column is found by its name.
 */
#include "frd_runner.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace tarnwick::test {

namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Trim(const std::string &text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    // Text of blanks alone has no first character to keep; returning here keeps npos out of the
    // subtraction.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

ProgramRun RunFrd(const std::vector<std::string> &args) { return tarnwick::test::RunProgram(FRD_PATH, args); }

std::vector<unsigned char> ReadBytes(const std::string &path) {
    const std::string text = ReadText(path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

void WriteBytes(const std::string &path, const std::vector<unsigned char> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool Exists(const std::string &path) { return fs::exists(path); }

std::vector<unsigned char> RandomRecords(int count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * 772);
    // mt19937 gives the same sequence for a seed on every platform, and the low 8 bits make one
    // byte.
    for (unsigned char &b : bytes) b = static_cast<unsigned char>(random() & 0xFF);
    return bytes;
}

std::string G1000LogPath() { return G1000_LOG_PATH; }

// Splits at each comma and knows no quotes, so a quoted cell holding a comma becomes two.
std::vector<std::vector<std::string>> ReadLogTable(const std::string &path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> table;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream split(line);
        std::string cell;
        while (std::getline(split, cell, ',')) cells.push_back(Trim(cell));
        // getline gives no empty cell after a last comma: "a,b," yields two cells, and this adds
        // the third.
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        table.push_back(cells);
    }
    return table;
}

// The first match wins when a name occurs twice; -1 means that it is absent.
int LogColumn(const std::vector<std::string> &names, const std::string &name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace tarnwick::test
