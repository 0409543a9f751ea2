#pragma once

namespace quillmere::platform {

// The two weights of the game's typeface: body text regular; headers and big
// numbers (coins, level, score) bold.
enum class FontWeight { Regular, Bold };

}  // namespace quillmere::platform
