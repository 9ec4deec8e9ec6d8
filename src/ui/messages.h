#pragma once
// Every message the plug-in shows, in the order of the user guide's table of
// messages: the dialog's title is always ErrorTitle, each message two lines.

namespace tarnwick {

// The product name and " Plugin Error".
extern const char *const ErrorTitle;

enum class Message {
    NoDataFile,              // a command needs a loaded file; also a segment file that could not be created
    SegmentRange,            // a mark would not leave the start before the end
    CannotOpenDataFile,      // the file named in the load dialog does not open
    NoFileName,              // OK in the load dialog with an empty name
    ReadFailed,              // reading stopped part way
    FileTooLong,             // more records than the buffer holds: the first part was loaded
    NoDataPoints,            // the file holds no whole record
    NoMemory,                // the record buffer could not be had at start
    SegmentNotWritten,       // the segment file could not be written completely
    EmptySegment,            // the marks hold no data point: nothing to save
    NameTooLong,             // the name, or the folder and the name, do not fit
    InvalidName,             // the name would reach outside the plug-in folder
    FileExists,              // a save would replace a file: the question before replacing
    ReadOnlyFile,            // a save would replace a read-only file
    InternalError,           // a fault of the plug-in's own; the second line is the fault's text
    FolderPathTooLong,       // the simulator's folder path leaves no room for names
    FileCutShort,            // another program shortened the loaded file: it was closed
    RecordWhilePlaying,      // Record while playback holds the aircraft
    PlaybackWhileRecording,  // a playback command while recording
    RecordingNotWritten,     // the recording's file could not be written
    RecordingFull,           // a recording reached the most a data file loads: it was saved
};

struct MessageLines {
    const char *First;
    const char *Second;
};

// The two lines of a message.
const MessageLines &LinesOf(Message message);

}  // namespace tarnwick
