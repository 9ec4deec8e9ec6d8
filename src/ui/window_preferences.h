#pragma once
// Where the user left the control window and the two data windows, kept
// between sessions in Tarnwick.prf beside the simulator's own preferences
// file: one line per window with its mode, its place in the simulator
// (boxels) and its place popped out (the system's pixels).

namespace tarnwick {

// Left, top, right, bottom; y grows upward. Empty when right <= left or top <= bottom.
struct WindowRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Top - Bottom; }
    bool IsEmpty() const { return Right <= Left || Top <= Bottom; }
};

// The windows whose places are remembered, in the file's order.
enum class RememberedWindow { Control, FlightData, EngineData };
constexpr int RememberedWindowCount = 3;

struct WindowMemory {
    bool Known = false;      // read from the file or noted from a window
    bool PoppedOut = false;  // its own system window rather than in the simulator
    WindowRect InSimulator;  // boxels; may be empty
    WindowRect OnSystem;     // the system's pixels; may be empty
};

using WindowMemories = WindowMemory[RememberedWindowCount];

// Reads the file; windows it does not name stay unknown. A missing or
// damaged file gives what could be read (nothing, at worst).
void ReadWindowPreferences(WindowMemories &memories);
// Writes the known windows; a failure is written to the simulator's log.
void WriteWindowPreferences(const WindowMemories &memories);

}  // namespace tarnwick
