#pragma once

#include <cstdint>

namespace quillmere::platform {

// The frame loop's clock. During frame N (counting from 1) `frameCount` is N,
// `frameTime` is the length of that frame and `runningTime` the sum of all
// frame times up to and including it, in seconds.
struct Time {
    float frameTime = 0.0f;
    double runningTime = 0.0;
    std::int64_t frameCount = 0;
    int targetFrameRate = 60;  // frames per second the window back end paces to
};

}  // namespace quillmere::platform
