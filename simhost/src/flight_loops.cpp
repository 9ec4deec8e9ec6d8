// XPLMProcessing on the virtual clock, and the driver's clock.
#include "flight_loops.h"

#include <algorithm>
#include <cmath>

#include "host.h"

namespace simhost {
namespace {

// Calls that fall due within this much after the end of an advance still run
// in it, so that sums of float intervals (25 x 0.04f) land where expected.
constexpr double kDueSlack = 1e-6;

}  // namespace

void FlightLoopScheduler::Register(XPLMFlightLoop_f callback, float interval, void *refcon, int owner) {
    auto entry = std::make_unique<Entry>();
    entry->callback = callback;
    entry->refcon = refcon;
    entry->owner = owner;
    entry->order = nextOrder_++;
    entry->lastCall = now_;
    Schedule(*entry, interval, now_);
    entries_.push_back(std::move(entry));
}

void FlightLoopScheduler::Unregister(XPLMFlightLoop_f callback, void *refcon, Diagnostics &diagnostics) {
    for (auto &entry : entries_) {
        if (entry->removed || entry->callback != callback || entry->refcon != refcon) continue;
        if (entry->running)
            diagnostics.Fault("XPLMUnregisterFlightLoopCallback: a flight loop unregistered itself inside its own call");
        entry->removed = true;
        break;
    }
    Purge();
}

void FlightLoopScheduler::Schedule(Entry &entry, float interval, double from) {
    // NaN and 0 both stop the calls.
    if (!(interval > 0) && !(interval < 0)) {
        entry.scheduled = false;
        return;
    }
    double delay = interval > 0 ? static_cast<double>(interval)
                                : std::max(1.0, std::round(-static_cast<double>(interval))) * kFrameSeconds;
    delay = std::max(delay, kFrameSeconds);
    entry.scheduled = true;
    entry.due = from + delay;
}

FlightLoopScheduler::Entry *FlightLoopScheduler::NextDue(double limit, const OwnerFilter &mayCall) {
    Entry *next = nullptr;
    for (auto &entry : entries_) {
        if (entry->removed || !entry->scheduled || entry->due > limit + kDueSlack) continue;
        if (!mayCall(entry->owner)) continue;
        if (next == nullptr || entry->due < next->due || (entry->due == next->due && entry->order < next->order))
            next = entry.get();
    }
    return next;
}

void FlightLoopScheduler::Advance(double seconds, const OwnerFilter &mayCall) {
    if (!(seconds > 0)) return;
    const double target = now_ + seconds;
    while (Entry *entry = NextDue(target, mayCall)) Call(*entry, std::max(now_, std::min(entry->due, target)));
    now_ = std::max(now_, target);
}

void FlightLoopScheduler::Call(Entry &entry, double at) {
    now_ = at;
    if (counter_ == 0 || at != currentInstant_) {
        previousInstant_ = currentInstant_;
        currentInstant_ = at;
        ++counter_;
    }
    const float sinceLastCall = static_cast<float>(at - entry.lastCall);
    const float sinceLastLoop = static_cast<float>(at - previousInstant_);
    entry.lastCall = at;
    entry.running = true;
    const float next = entry.callback(sinceLastCall, sinceLastLoop, counter_, entry.refcon);
    entry.running = false;
    if (!entry.removed) Schedule(entry, next, at);
    Purge();
}

void FlightLoopScheduler::Purge() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry> &entry) { return entry->removed && !entry->running; }),
                   entries_.end());
}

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
    host.flightLoops.Advance(seconds, [&host](int owner) { return host.plugin.MayCall(owner); });
}
double Now() { return TheHost().flightLoops.Now(); }
int FlightLoopCount() { return TheHost().flightLoops.Count(); }

}  // namespace simhost

using namespace simhost;

void XPLMRegisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, float inInterval, void *inRefcon) {
    Host &host = HostFor("XPLMRegisterFlightLoopCallback");
    if (inFlightLoop == nullptr) {
        host.diagnostics.Fault("XPLMRegisterFlightLoopCallback: null callback");
        return;
    }
    host.flightLoops.Register(inFlightLoop, inInterval, inRefcon, host.plugin.Owner());
}

void XPLMUnregisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, void *inRefcon) {
    Host &host = HostFor("XPLMUnregisterFlightLoopCallback");
    host.flightLoops.Unregister(inFlightLoop, inRefcon, host.diagnostics);
}
