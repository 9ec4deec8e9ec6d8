// XPLMProcessing on the virtual clock, and the driver's clock.
#include "flight_loops.h"

#include <algorithm>
#include <cmath>

#include "host.h"

namespace simhost {
namespace {

// Calls that fall due within this much after the end of an advance (or a
// frame) still run in it, so that sums of float intervals (25 x 0.04f) land
// where expected.
constexpr double kDueSlack = 1e-6;

// Both comparisons are false for NaN, so the negations catch it. A NaN let through would be taken
// for a frame count, and std::max(1.0, NaN) gives 1, so the loop would run every frame instead of
// stopping.
bool Stops(float interval) { return !(interval > 0) && !(interval < 0); }  // 0 and NaN

double FrameCountOf(float interval) { return std::max(1.0, std::round(-static_cast<double>(interval))); }

}  // namespace

// Appends an unscheduled entry. Each entry is its own allocation, so the returned reference
// survives growth of the vector when a callback adds more loops. The rising order number settles
// ties between equal due times, and lastCall starts at the present so that the first call is told
// the time since registration.
FlightLoopScheduler::Entry &FlightLoopScheduler::Add(XPLMFlightLoop_f callback, void *refcon, int owner) {
    auto entry = std::make_unique<Entry>();
    entry->callback = callback;
    entry->refcon = refcon;
    entry->owner = owner;
    entry->order = nextOrder_++;
    entry->lastCall = now_;
    entries_.push_back(std::move(entry));
    return *entries_.back();
}

void FlightLoopScheduler::Register(XPLMFlightLoop_f callback, float interval, void *refcon, int owner) {
    ScheduleEntry(Add(callback, refcon, owner), interval, now_);
}

// Matches callback and refcon together and removes one entry per call, so a pair registered twice
// must be unregistered twice. Loops made by Create carry an id and are passed over; they go
// through Destroy.
void FlightLoopScheduler::Unregister(XPLMFlightLoop_f callback, void *refcon, Diagnostics &diagnostics) {
    for (auto &entry : entries_) {
        if (entry->removed || entry->id != nullptr || entry->callback != callback || entry->refcon != refcon) continue;
        // The fault does not prevent the removal: the entry is marked, stays allocated until its
        // call has returned, and is not scheduled again.
        if (entry->running)
            diagnostics.Fault(
                "XPLMUnregisterFlightLoopCallback: a flight loop unregistered itself inside its own call");
        entry->removed = true;
        break;
    }
    Purge();
}

XPLMFlightLoopID FlightLoopScheduler::Create(XPLMFlightLoopPhaseType phase, XPLMFlightLoop_f callback, void *refcon,
                                             int owner) {
    Entry &entry = Add(callback, refcon, owner);
    // Any other phase value becomes before-flight-model, since RunFrame walks just these two
    // phases and would never call the loop otherwise.
    entry.phase = phase == xplm_FlightLoop_Phase_AfterFlightModel ? phase : xplm_FlightLoop_Phase_BeforeFlightModel;
    entry.id = reinterpret_cast<XPLMFlightLoopID>(nextId_);
    // Ids are counted up and not reused, so the id of a destroyed loop does not match a later one.
    // They start above zero because a null id marks a loop made by Register.
    nextId_ += 16;
    return entry.id;
}

FlightLoopScheduler::Entry *FlightLoopScheduler::ById(XPLMFlightLoopID id) {
    if (id == nullptr) return nullptr;
    for (auto &entry : entries_)
        if (entry->id == id && !entry->removed) return entry.get();
    return nullptr;
}

bool FlightLoopScheduler::Schedule(XPLMFlightLoopID id, float interval, bool relativeToNow) {
    Entry *entry = ById(id);
    if (entry == nullptr) return false;
    // Relative to the last call, the due time may already lie in the past; the loop then runs at
    // the next opportunity. For a loop not yet called, lastCall is its creation time.
    ScheduleEntry(*entry, interval, relativeToNow ? now_ : entry->lastCall);
    return true;
}

bool FlightLoopScheduler::Destroy(XPLMFlightLoopID id) {
    Entry *entry = ById(id);
    if (entry == nullptr) return false;
    // A loop may destroy itself inside its own call: the mark keeps Call from scheduling it again,
    // and the entry is erased after the callback has returned.
    entry->removed = true;
    Purge();
    return true;
}

void FlightLoopScheduler::ScheduleEntry(Entry &entry, float interval, double from) {
    if (Stops(interval)) {
        entry.scheduled = false;
        return;
    }
    entry.scheduled = true;
    if (framesPerSecond_ > 0) {
        // The first frame at or after the deadline; for -N the Nth frame after
        // the one drawn last at that time.
        const double frames = framesPerSecond_;
        // At 20 frames per second, counted from 1.0: an interval of 0.12 is due at 1.12 and runs
        // in the frame at 1.15, while -2 gives (20 + 2) / 20 = 1.1. The slack keeps a product such
        // as 19.9999999 from being floored to the frame before.
        entry.due = interval > 0 ? from + static_cast<double>(interval)
                                 : (std::floor(from * frames + kDueSlack) + FrameCountOf(interval)) / frames;
        return;
    }
    // An interval of -3 gives 3/60 = 0.05 seconds; one of 0.001 is raised to a sixtieth. This
    // minimum also lets AdvanceContinuous end, as a called loop moves forward each time.
    const double delay = interval > 0 ? static_cast<double>(interval) : FrameCountOf(interval) * kFrameSeconds;
    entry.due = from + std::max(delay, kFrameSeconds);
}

FlightLoopScheduler::Entry *FlightLoopScheduler::NextDue(double limit, const OwnerFilter &mayCall) {
    Entry *next = nullptr;
    for (auto &entry : entries_) {
        if (entry->removed || !entry->scheduled || entry->due > limit + kDueSlack) continue;
        // A loop held back by its owner is passed over without touching its due time, so it is
        // found again once the owner may be called.
        if (!mayCall(entry->owner)) continue;
        if (next == nullptr || entry->due < next->due || (entry->due == next->due && entry->order < next->order))
            next = entry.get();
    }
    return next;
}

void FlightLoopScheduler::Advance(double seconds, const OwnerFilter &mayCall) {
    // Zero, negative and NaN seconds all leave the clock as it is.
    if (!(seconds > 0)) return;
    const double target = now_ + seconds;
    if (framesPerSecond_ > 0) {
        // Frame k is drawn at k / fps: no drift from summing frame times.
        for (double at = static_cast<double>(frames_ + 1) / framesPerSecond_; at <= target + kDueSlack;
             at = static_cast<double>(frames_ + 1) / framesPerSecond_)
            RunFrame(at, mayCall);
    } else {
        AdvanceContinuous(target, mayCall);
    }
    // At 20 frames per second, advancing 0.12 from 0 draws frames at 0.05 and 0.10 and leaves the
    // clock at 0.12; a further 0.05 draws the one at 0.15. The maximum matters when the slack let
    // a frame land just past the target: the clock must not run back.
    now_ = std::max(now_, target);
}

void FlightLoopScheduler::AdvanceContinuous(double target, const OwnerFilter &mayCall) {
    // The search starts afresh after each call, because a callback may add, remove or reschedule
    // any loop.
    while (Entry *entry = NextDue(target, mayCall)) {
        // An overdue loop runs at the present time rather than in the past, and one due within the
        // slack after the target runs at the target.
        const double at = std::max(now_, std::min(entry->due, target));
        now_ = at;
        // Loops called at the same instant share one counter value and one previous instant. The
        // test for 0 covers a first call at time 0, which equals the initial currentInstant_.
        if (counter_ == 0 || at != currentInstant_) {
            previousInstant_ = currentInstant_;
            currentInstant_ = at;
            ++counter_;
        }
        Call(*entry, at);
    }
}

void FlightLoopScheduler::RunFrame(double at, const OwnerFilter &mayCall) {
    ++frames_;
    previousInstant_ = currentInstant_;
    currentInstant_ = at;
    now_ = at;
    counter_ = static_cast<int>(frames_);
    for (XPLMFlightLoopPhaseType phase :
         {xplm_FlightLoop_Phase_BeforeFlightModel, xplm_FlightLoop_Phase_AfterFlightModel}) {
        // Loops added by a callback wait for a later frame.
        const std::size_t count = entries_.size();
        for (std::size_t at_index = 0; at_index < count; ++at_index) {
            Entry &entry = *entries_[at_index];
            if (entry.phase != phase || entry.removed || !entry.scheduled || entry.due > at + kDueSlack) continue;
            if (mayCall(entry.owner)) Call(entry, at);
        }
    }
    // Comes after both phases, also when no loop was due, so the model step sees what the
    // callbacks wrote in this frame.
    if (frameEnd_) frameEnd_(at - previousInstant_);
}

void FlightLoopScheduler::Call(Entry &entry, double at) {
    // Both spans are taken before lastCall is overwritten; afterwards the first would be 0.
    const float sinceLastCall = static_cast<float>(at - entry.lastCall);
    const float sinceLastLoop = static_cast<float>(at - previousInstant_);
    entry.lastCall = at;
    entry.running = true;
    ++depth_;
    const bool after = entry.phase == xplm_FlightLoop_Phase_AfterFlightModel;
    if (after) ++afterPhaseDepth_;
    const float next = entry.callback(sinceLastCall, sinceLastLoop, counter_, entry.refcon);
    if (after) --afterPhaseDepth_;
    --depth_;
    entry.running = false;
    // The returned interval counts from the actual call, not from the missed deadline: due at 1.12
    // but run at 1.15, a return of 0.12 gives 1.27. It also replaces whatever the callback
    // scheduled for its own loop.
    if (!entry.removed) ScheduleEntry(entry, next, at);
    Purge();
}

// Removal elsewhere only marks entries; erasing happens here once no callback runs. Erasing
// earlier would free the entry that Call still writes to after its callback returns.
void FlightLoopScheduler::Purge() {
    // Entries stay in place while any callback runs: a frame walks them by index.
    if (depth_ > 0) return;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(),
                       [](const std::unique_ptr<Entry> &entry) { return entry->removed && !entry->running; }),
        entries_.end());
}

// Loops marked for removal are left out, while unscheduled ones still count.
int FlightLoopScheduler::Count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const std::unique_ptr<Entry> &entry) { return !entry->removed; }));
}

int FlightLoopScheduler::RemoveOwnedBy(int owner) {
    int removed = 0;
    for (auto &entry : entries_) {
        if (entry->owner != owner || entry->removed) continue;
        entry->removed = true;
        ++removed;
    }
    Purge();
    return removed;
}

// Driver.

void AdvanceTime(double seconds) {
    Host &host = TheHost();
    // The owner's permission is asked before each call, not once per advance, so a change made by
    // one callback already holds for the next.
    host.flightLoops.Advance(seconds, [&host](int owner) { return host.plugin.MayCall(owner); });
}
double Now() { return TheHost().flightLoops.Now(); }
int FlightLoopCount() { return TheHost().flightLoops.Count(); }
std::uint64_t FrameCount() { return TheHost().flightLoops.Frames(); }

}  // namespace simhost

using namespace simhost;

void XPLMRegisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, float inInterval, void *inRefcon) {
    Host &host = HostFor("XPLMRegisterFlightLoopCallback");
    if (inFlightLoop == nullptr) {
        host.diagnostics.Fault("XPLMRegisterFlightLoopCallback: null callback");
        return;
    }
    // The owner stored here decides later whether the loop may be called and whether RemoveOwnedBy
    // takes it.
    host.flightLoops.Register(inFlightLoop, inInterval, inRefcon, host.plugin.Owner());
}

void XPLMUnregisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, void *inRefcon) {
    Host &host = HostFor("XPLMUnregisterFlightLoopCallback");
    host.flightLoops.Unregister(inFlightLoop, inRefcon, host.diagnostics);
}

XPLMFlightLoopID XPLMCreateFlightLoop(XPLMCreateFlightLoop_t *inParams) {
    Host &host = HostFor("XPLMCreateFlightLoop");
    if (inParams == nullptr || inParams->callbackFunc == nullptr) {
        host.diagnostics.Fault("XPLMCreateFlightLoop: no parameters or no callback");
        return nullptr;
    }
    // A larger size passes, as from a caller whose structure has more fields at its end.
    if (inParams->structSize < static_cast<int>(sizeof(XPLMCreateFlightLoop_t))) {
        host.diagnostics.Fault("XPLMCreateFlightLoop: structSize " + std::to_string(inParams->structSize) +
                               " is smaller than the structure");
        return nullptr;
    }
    return host.flightLoops.Create(inParams->phase, inParams->callbackFunc, inParams->refcon, host.plugin.Owner());
}

void XPLMScheduleFlightLoop(XPLMFlightLoopID inFlightLoopID, float inInterval, int inRelativeToNow) {
    Host &host = HostFor("XPLMScheduleFlightLoop");
    if (!host.flightLoops.Schedule(inFlightLoopID, inInterval, inRelativeToNow != 0))
        host.diagnostics.Fault("XPLMScheduleFlightLoop: unknown flight loop " + HandleText(inFlightLoopID));
}

void XPLMDestroyFlightLoop(XPLMFlightLoopID inFlightLoopID) {
    Host &host = HostFor("XPLMDestroyFlightLoop");
    if (!host.flightLoops.Destroy(inFlightLoopID))
        host.diagnostics.Fault("XPLMDestroyFlightLoop: unknown flight loop " + HandleText(inFlightLoopID));
}
