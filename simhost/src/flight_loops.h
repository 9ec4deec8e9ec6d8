#pragma once
// Flight-loop callbacks on the host's virtual clock. Two kinds of clock:
//  - continuous (the legacy host): a callback runs at its exact due time;
//  - frames at a rate (the X-Plane profiles): the simulator draws frames
//    1/fps apart; a callback runs at the first frame at or after its
//    deadline, before-flight-model callbacks first, then after-flight-model
//    ones, and the frame ends with the simulator's model step.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "XPLMProcessing.h"

namespace simhost {

class Diagnostics;

class FlightLoopScheduler {
public:
    // The legacy host's nominal frame rate: negative intervals count frames
    // of it, and nothing is called more often than once a frame.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // framesPerSecond 0: the continuous clock.
    explicit FlightLoopScheduler(int framesPerSecond = 0) : framesPerSecond_(framesPerSecond) {}
    // Called at the end of every frame with the seconds since the last one.
    using FrameEnd = std::function<void(double frameSeconds)>;
    void SetFrameEnd(FrameEnd frameEnd) { frameEnd_ = std::move(frameEnd); }

    // XPLMRegisterFlightLoopCallback: a before-flight-model loop, scheduled.
    void Register(XPLMFlightLoop_f callback, float interval, void *refcon, int owner);
    void Unregister(XPLMFlightLoop_f callback, void *refcon, Diagnostics &diagnostics);
    // XPLMCreateFlightLoop: unscheduled until scheduled; returns its id.
    XPLMFlightLoopID Create(XPLMFlightLoopPhaseType phase, XPLMFlightLoop_f callback, void *refcon, int owner);
    // False for an id the scheduler does not know.
    bool Schedule(XPLMFlightLoopID id, float interval, bool relativeToNow);
    bool Destroy(XPLMFlightLoopID id);
    // Whether the callbacks of an owner may be called now.
    using OwnerFilter = std::function<bool(int owner)>;

    // Moves the clock forward, calling every callback that falls due. A
    // callback whose owner may not be called stays due and runs once it may
    // again, told the whole time since its last call.
    void Advance(double seconds, const OwnerFilter &mayCall);
    double Now() const { return now_; }
    // True while an after-flight-model loop runs: the phase for correcting
    // the flight model, where no window may be made or destroyed.
    bool InAfterFlightModelPhase() const { return afterPhaseDepth_ > 0; }
    int FramesPerSecond() const { return framesPerSecond_; }
    std::uint64_t Frames() const { return frames_; }
    int Count() const;
    // Returns how many were removed.
    int RemoveOwnedBy(int owner);

private:
    struct Entry {
        XPLMFlightLoop_f callback;
        void *refcon;
        int owner;
        std::uint64_t order;
        double lastCall;
        XPLMFlightLoopPhaseType phase = xplm_FlightLoop_Phase_BeforeFlightModel;
        XPLMFlightLoopID id = nullptr;  // loops made with XPLMCreateFlightLoop
        double due = 0;
        bool scheduled = false;
        bool removed = false;
        bool running = false;
    };

    Entry &Add(XPLMFlightLoop_f callback, void *refcon, int owner);
    Entry *ById(XPLMFlightLoopID id);
    void ScheduleEntry(Entry &entry, float interval, double from);
    Entry *NextDue(double limit, const OwnerFilter &mayCall);
    void Call(Entry &entry, double at);
    void AdvanceContinuous(double target, const OwnerFilter &mayCall);
    void RunFrame(double at, const OwnerFilter &mayCall);
    void Purge();

    int framesPerSecond_;
    FrameEnd frameEnd_;
    std::vector<std::unique_ptr<Entry>> entries_;
    double now_ = 0;
    double currentInstant_ = 0;
    double previousInstant_ = 0;
    int counter_ = 0;
    std::uint64_t frames_ = 0;
    int depth_ = 0;            // callbacks running: removed entries stay until none is
    int afterPhaseDepth_ = 0;  // of them after-flight-model loops
    std::uint64_t nextOrder_ = 0;
    std::uintptr_t nextId_ = 0x0f170000;
};

}  // namespace simhost
