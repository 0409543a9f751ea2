#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillmere::platform {

// A sound as mono samples in −1 … 1. A clip whose data is not loaded is
// skipped by the players.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;  // samples per second
    std::vector<float> samples;
    // Where a loop goes back to when it reaches the end: a clip may open
    // with a part heard only once, and loop on its steady part.
    std::size_t loopStart = 0;
    bool loaded = true;

    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

}  // namespace quillmere::platform
