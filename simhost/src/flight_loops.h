#pragma once
// Flight-loop callbacks on the host's virtual clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "XPLMProcessing.h"

namespace simhost {

class Diagnostics;

class FlightLoopScheduler {
public:
    // The simulator's nominal frame rate: negative intervals count frames of it,
    // and nothing is called more often than once a frame.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    void Register(XPLMFlightLoop_f callback, float interval, void *refcon, int owner);
    void Unregister(XPLMFlightLoop_f callback, void *refcon, Diagnostics &diagnostics);
    // Whether the callbacks of an owner may be called now.
    using OwnerFilter = std::function<bool(int owner)>;

    // Moves the clock forward, calling every callback that falls due in time
    // order. A callback whose owner may not be called stays due and runs once
    // it may again, told the whole time since its last call.
    void Advance(double seconds, const OwnerFilter &mayCall);
    double Now() const { return now_; }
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
        double due = 0;
        bool scheduled = false;
        bool removed = false;
        bool running = false;
    };

    void Schedule(Entry &entry, float interval, double from);
    Entry *NextDue(double limit, const OwnerFilter &mayCall);
    void Call(Entry &entry, double at);
    void Purge();

    std::vector<std::unique_ptr<Entry>> entries_;
    double now_ = 0;
    double currentInstant_ = 0;
    double previousInstant_ = 0;
    int counter_ = 0;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace simhost
