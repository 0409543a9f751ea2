#pragma once

#include <cstdint>
#include <vector>

namespace quillmere::platform {

// Generation counters behind every handle of the engine: an index names a slot,
// and each time the slot's occupant goes away its generation moves on, so an
// old handle to the slot reads as gone instead of reaching a new occupant.
class SlotTable final {
public:
    struct Key {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    Key Add() {
        if (!free_.empty()) {
            const std::uint32_t index = free_.back();
            free_.pop_back();
            return {index, generations_[index]};
        }
        generations_.push_back(1);
        return {static_cast<std::uint32_t>(generations_.size() - 1), 1};
    }

    void Remove(Key key) {
        if (!IsAlive(key)) return;
        ++generations_[key.index];
        free_.push_back(key.index);
    }

    bool IsAlive(Key key) const { return key.index < generations_.size() && generations_[key.index] == key.generation; }

private:
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> free_;
};

}  // namespace quillmere::platform
