#pragma once

#include <string>

#include "platform/core/Clock.h"

namespace quillmere {

// The wait for the next flower as the garden's bubble and the night-skip
// pop-up show it: "12min 5s", or "42s" under a minute. A wait longer than an
// hour (the clock was set back) stays in minutes, "95min 0s"; a wait that is
// over, or negative (the clock was set forward), reads "0s".
std::string TimeLeftText(Ticks left);

}  // namespace quillmere
