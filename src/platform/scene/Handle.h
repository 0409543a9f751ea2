#pragma once

#include "platform/scene/SlotTable.h"

namespace quillmere::platform {

// A reference to a scene object or component that knows when its target is
// gone: Get() is null once the target has been destroyed (at the end of the
// frame in which Destroy was called) or its scene was reloaded. The scene's
// slot table must outlive the handle; the scene lives for the whole program.
template <class T>
class Handle final {
public:
    Handle() = default;
    Handle(const SlotTable* table, SlotTable::Key key, T* target) : table_(table), key_(key), target_(target) {}

    T* Get() const { return table_ != nullptr && table_->IsAlive(key_) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Same target slot and generation (whether or not it still exists).
    bool operator==(const Handle& other) const {
        return table_ == other.table_ && key_.index == other.key_.index && key_.generation == other.key_.generation;
    }

    template <class U>
    Handle<U> As() const {
        return Handle<U>(table_, key_, static_cast<U*>(target_));
    }

private:
    const SlotTable* table_ = nullptr;
    SlotTable::Key key_{};
    T* target_ = nullptr;
};

}  // namespace quillmere::platform
