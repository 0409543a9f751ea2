#pragma once

#include "platform/scene/SlotTable.h"

namespace quillmere::platform {

// The handle that starting a routine returns; the host stops the routine
// through it. It reads as not running once the routine has ended, been
// stopped, or its host went inactive or was destroyed.
class RoutineHandle final {
public:
    RoutineHandle() = default;
    RoutineHandle(const SlotTable* table, SlotTable::Key key) : table_(table), key_(key) {}

    bool IsRunning() const { return table_ != nullptr && table_->IsAlive(key_); }
    explicit operator bool() const { return IsRunning(); }
    SlotTable::Key Key() const { return key_; }

private:
    const SlotTable* table_ = nullptr;
    SlotTable::Key key_{};
};

}  // namespace quillmere::platform
