/*
 * Turns the remembered window places into lines of text and back. Reading and writing both get the
 * file's path from the same helper and do nothing when it yields none. The reader splits each line
 * into blank-separated words and stores a window's record only after the whole line has parsed, so
 * a damaged line leaves the entry as it was. The writer prints the words in the order the parser
 * expects, so the two must change together.
 */
#include "ui/window_preferences.h"

#include <XPLMUtilities.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/file_system.h"
#include "data/safe_output.h"
#include "host/simulator_log.h"

namespace tarnwick {

namespace {

constexpr const char *PreferencesFileName = "Tarnwick.prf";
// The host documents a buffer of at least 512 bytes.
constexpr int PrefsPathSize = 1024;
constexpr int LineSize = 256;
// Beyond any desktop: coordinates outside are damage, not a place.
constexpr long LargestCoordinate = 1000000;

// Indexed by RememberedWindow, so the order must match that enum. A name must hold no blank, since
// NextWord would split it.
const char *const WindowNames[RememberedWindowCount] = {"control", "flight-data", "engine-data"};
constexpr const char *InSimulatorWord = "simulator";
constexpr const char *PoppedOutWord = "popped-out";

// Tarnwick.prf in the folder of the simulator's preferences file.
std::string PreferencesPath() {
    char prefs[PrefsPathSize] = {};
    XPLMGetPrefsPath(prefs);
    prefs[PrefsPathSize - 1] = '\0';
    std::string path = prefs;
    // The name after the last separator is replaced: "Output/preferences/X.prf" gives
    // "Output/preferences/Tarnwick.prf".
    const std::size_t separator = path.find_last_of("/\\:");
    if (separator == std::string::npos) return "";
    path.resize(separator + 1);
    return path + PreferencesFileName;
}

// The next blank-separated word of the line, moving past it.
std::string NextWord(const char *&at) {
    while (*at == ' ' || *at == '\t') ++at;
    const char *start = at;
    while (*at != '\0' && *at != ' ' && *at != '\t' && *at != '\n' && *at != '\r') ++at;
    return std::string(start, at);
}

bool ParseCoordinate(const std::string &word, int *value) {
    if (word.empty()) return false;
    char *end = nullptr;
    errno = 0;
    const long number = std::strtol(word.c_str(), &end, 10);
    // The whole word must be a number: "12x" stops at the x and fails, and a value too large for
    // long sets errno.
    if (*end != '\0' || errno != 0 || number < -LargestCoordinate || number > LargestCoordinate) return false;
    *value = static_cast<int>(number);
    return true;
}

bool ParseRect(const char *&at, WindowRect *rect) {
    // && runs left to right, so the words are taken in file order. A failure midway leaves rect
    // partly filled, which is why ParseLine reads into a local record.
    return ParseCoordinate(NextWord(at), &rect->Left) && ParseCoordinate(NextWord(at), &rect->Top) &&
           ParseCoordinate(NextWord(at), &rect->Right) && ParseCoordinate(NextWord(at), &rect->Bottom);
}

int WindowIndexNamed(const std::string &name) {
    for (int i = 0; i < RememberedWindowCount; ++i)
        if (name == WindowNames[i]) return i;
    return -1;
}

// "NAME MODE L T R B L T R B"; a line that is not whole is passed over.
void ParseLine(const char *line, WindowMemories &memories) {
    const char *at = line;
    const int index = WindowIndexNamed(NextWord(at));
    const std::string mode = NextWord(at);
    if (index < 0 || (mode != InSimulatorWord && mode != PoppedOutWord)) return;
    WindowMemory read;
    // The last NextWord must find nothing: an eleventh word rejects the line.
    if (!ParseRect(at, &read.InSimulator) || !ParseRect(at, &read.OnSystem) || !NextWord(at).empty()) return;
    read.Known = true;
    read.PoppedOut = mode == PoppedOutWord;
    // When a window is named twice, the later line wins.
    memories[index] = read;
}

}  // namespace

void ReadWindowPreferences(WindowMemories &memories) {
    const std::string path = PreferencesPath();
    if (path.empty()) return;
    std::FILE *file = OpenForReading(path.c_str());
    if (file == nullptr) return;
    char line[LineSize];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        // A last line without a newline still counts as whole, because fgets met the end of the
        // file.
        const bool whole = std::strchr(line, '\n') != nullptr || std::feof(file);
        if (whole && line[0] != '#') ParseLine(line, memories);
        // The rest of an overlong line is no line of its own.
        while (!whole && std::fgets(line, sizeof line, file) != nullptr && std::strchr(line, '\n') == nullptr) {
        }
    }
    std::fclose(file);
}

void WriteWindowPreferences(const WindowMemories &memories) {
    const std::string path = PreferencesPath();
    if (path.empty()) return;
    OutputRules rules;
    // A wait for the disk would stall the simulator.
    rules.SyncToDisk = false;
    SafeOutput output(path, rules);
    if (output.IsOpen()) {
        const char header[] = "# Tarnwick's windows: name, mode, place in the simulator, place popped out\n";
        output.Write(header, sizeof header - 1);
        for (int i = 0; i < RememberedWindowCount; ++i) {
            const WindowMemory &memory = memories[i];
            // An unknown window gets no line, so it stays unknown at the next read.
            if (!memory.Known) continue;
            char line[LineSize];
            const int length = std::snprintf(line, sizeof line, "%s %s %d %d %d %d %d %d %d %d\n", WindowNames[i],
                                             memory.PoppedOut ? PoppedOutWord : InSimulatorWord,
                                             memory.InSimulator.Left, memory.InSimulator.Top, memory.InSimulator.Right,
                                             memory.InSimulator.Bottom, memory.OnSystem.Left, memory.OnSystem.Top,
                                             memory.OnSystem.Right, memory.OnSystem.Bottom);
            // snprintf returns the length it needed, so a negative or too large value means an
            // error or a cut line, which is left out.
            if (length > 0 && length < static_cast<int>(sizeof line))
                output.Write(line, static_cast<std::size_t>(length));
        }
        // A file that did not open and a failed commit both end at the log line below.
        if (output.Commit()) return;
    }
    WriteLogLine(("cannot save the window places: " + output.Error()).c_str());
}

}  // namespace tarnwick
