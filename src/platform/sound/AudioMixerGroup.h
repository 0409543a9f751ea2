#pragma once

#include <string>

namespace quillmere::platform {

// A mixer output that sources feed; its volume scales theirs.
struct AudioMixerGroup {
    std::string name;
    float volume = 1.0f;  // 0 … 1
};

}  // namespace quillmere::platform
