/*
 * Turns a wait into text by cutting it to whole seconds, so 0.9 s already reads "0s" and 60 s
 * "1min 0s".
 */
#include "views/garden/TimeLeftText.h"

#include <chrono>

namespace quillmere {

std::string TimeLeftText(Ticks left) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    if (seconds <= 0) return "0s";
    const long long minutes = seconds / 60;
    const std::string rest = std::to_string(seconds % 60) + "s";
    return minutes > 0 ? std::to_string(minutes) + "min " + rest : rest;
}

}  // namespace quillmere
