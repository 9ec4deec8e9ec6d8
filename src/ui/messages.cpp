/*
 * Holds the fixed texts of the messages and finds them by the enumerator's value. A row's position
 * is its only link to its Message, so a new enumerator needs its row at the same position.
 */
#include "ui/messages.h"

#include "tarnwick/version.h"

namespace tarnwick {

// The literals join at compile time, so the product name must be a macro for a string literal. The
// header's extern declaration gives this const pointer external linkage.
const char *const ErrorTitle = TARNWICK_PRODUCT_NAME " Plugin Error";

namespace {

// Indexed by Message, in its order. A file that does not load says "Unable
// to create Data File.", as it always has
// (FileDialogFlowTest.AFileThatCannotBeOpenedDisablesPlaybackAndSaysSo pins it).
const MessageLines MessageTable[] = {
    {"No Data File Loaded", "Please Load a Data File"},
    {"Segment Range Error", ""},
    {"Unable to create Data File.", "Check that " TARNWICK_PRODUCT_NAME " directory exists"},
    {"Unable to create Data File.", "Please Type In A File Name"},
    {"Unable to read the whole Data File.", "Check the file and try again"},
    {"Data File too long: only the first", "250000 data points were loaded"},
    {"The Data File holds no data points", "Please Load another Data File"},
    {"Not enough memory for Data Files.", "Restart X-Plane and try again"},
    {"Unable to write the Segment File.", "Check the disk and try again"},
    {"The Segment holds no data points.", "Nothing was saved"},
    {"File name too long.", "Please Type A Shorter Name"},
    {"Invalid File Name.", "Use a name inside the " TARNWICK_PRODUCT_NAME " folder"},
    {"That file already exists.", "Press OK again to replace it"},
    {"That file is read-only.", "It was not replaced"},
    {"Internal Error", ""},
    {"Plugin folder path too long.", "Move X-Plane to a shorter path"},
    {"The Data File was cut short.", "Please Load a Data File again"},
    {"Playback holds the aircraft.", "Close the control window to record"},
    {"Recording your flight.", "Stop Recording to play back"},
    {"Unable to write the Recording.", "Check the disk and try again"},
    {"Recording stopped and saved:", "250000 data points is the most"},
};
// RecordingFull is 20, so 21 rows are required. Only the number is checked, not the order, and an
// enumerator added after RecordingFull must take its place here.
static_assert(sizeof MessageTable / sizeof MessageTable[0] == static_cast<int>(Message::RecordingFull) + 1,
              "one row per message");

}  // namespace

// FileExists, for example, is 12 and gives the thirteenth row. The reference is to static storage
// and stays valid after the call.
const MessageLines &LinesOf(Message message) { return MessageTable[static_cast<int>(message)]; }

}  // namespace tarnwick
