#pragma once
// Opaque handles for things the host owns (datarefs, menus, widgets). A handle
// is a token, never a pointer: the host looks it up before use, so a junk or
// stale handle from a plug-in is detected instead of dereferenced. Tokens are
// never reused, so a handle to something removed stays invalid for good.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace simhost {

template <typename T>
class HandleTable {
public:
    explicit HandleTable(std::uintptr_t base) : base_(base), next_(base) {}

    void *Add(std::unique_ptr<T> item) {
        const std::uintptr_t key = next_;
        next_ += kStride;
        items_.emplace(key, std::move(item));
        return reinterpret_cast<void *>(key);
    }

    T *Find(const void *handle) const {
        auto found = items_.find(reinterpret_cast<std::uintptr_t>(handle));
        return found == items_.end() ? nullptr : found->second.get();
    }

    // Whether the handle was ever given out by this table (live or removed).
    bool Issued(const void *handle) const {
        const auto key = reinterpret_cast<std::uintptr_t>(handle);
        return key >= base_ && key < next_ && (key - base_) % kStride == 0;
    }

    void Remove(const void *handle) { items_.erase(reinterpret_cast<std::uintptr_t>(handle)); }

    // Handles of the live items, oldest first.
    std::vector<void *> Handles() const {
        std::vector<void *> handles;
        handles.reserve(items_.size());
        for (const auto &entry : items_) handles.push_back(reinterpret_cast<void *>(entry.first));
        return handles;
    }

private:
    static constexpr std::uintptr_t kStride = 16;
    std::map<std::uintptr_t, std::unique_ptr<T>> items_;
    std::uintptr_t base_;
    std::uintptr_t next_;
};

}  // namespace simhost
