#pragma once
// Opaque handles for things the host owns (datarefs, menus, widgets). A handle
// is a token, never a pointer: the host looks it up before use, so a junk or
// stale handle from a plug-in is detected instead of dereferenced. Tokens are
// never reused, so a handle to something removed stays invalid for good.
// Tokens are issued in steps from a base, so a look-up is an index, not a
// search: plug-ins make hundreds of calls a frame.
#include <cstdint>
#include <memory>
#include <vector>

namespace simhost {

template <typename T>
class HandleTable {
public:
    explicit HandleTable(std::uintptr_t base) : base_(base) {}

    void *Add(std::unique_ptr<T> item) {
        const std::uintptr_t key = base_ + slots_.size() * kStride;
        slots_.push_back(std::move(item));
        ++live_;
        return reinterpret_cast<void *>(key);
    }

    T *Find(const void *handle) const {
        const std::size_t slot = SlotOf(handle);
        return slot < slots_.size() ? slots_[slot].get() : nullptr;
    }

    // Whether the handle was ever given out by this table (live or removed).
    bool Issued(const void *handle) const { return SlotOf(handle) < slots_.size(); }

    void Remove(const void *handle) {
        const std::size_t slot = SlotOf(handle);
        if (slot >= slots_.size() || !slots_[slot]) return;
        slots_[slot].reset();
        --live_;
    }

    // Handles of the live items, oldest first.
    std::vector<void *> Handles() const {
        std::vector<void *> handles;
        handles.reserve(live_);
        for (std::size_t slot = 0; slot < slots_.size(); ++slot)
            if (slots_[slot]) handles.push_back(reinterpret_cast<void *>(base_ + slot * kStride));
        return handles;
    }

private:
    static constexpr std::uintptr_t kStride = 16;
    static constexpr std::size_t kNoSlot = SIZE_MAX;

    std::size_t SlotOf(const void *handle) const {
        const auto key = reinterpret_cast<std::uintptr_t>(handle);
        if (key < base_ || (key - base_) % kStride != 0) return kNoSlot;
        return static_cast<std::size_t>((key - base_) / kStride);
    }

    std::vector<std::unique_ptr<T>> slots_;
    std::size_t live_ = 0;
    std::uintptr_t base_;
};

}  // namespace simhost
