// Text from players on its way in: the JSON limits' scan before a parse,
// and the cleaning and escaping of names for clients, logs and terminals.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/JsonLimits.h"
#include "server/SafeText.h"

using quillmere::server::JsonLimits;
using quillmere::server::SafeText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Within the limits, parsing is bounded (and must not crash).
    if (!JsonLimits::Problem(text)) quillmere::json::Parse(text);

    // A clean name cleans to itself and is at most 32 characters, so at most
    // 128 bytes; its escaped form holds no control byte at all.
    const std::string name = SafeText::CleanName(text, 32);
    if (SafeText::CleanName(name, 32) != name || name.size() > 128) std::abort();
    for (const std::string& printed : {SafeText::Escape(text), SafeText::Escape(name)}) {
        for (unsigned char c : printed) {
            if (c < 0x20 || c == 0x7F) std::abort();
        }
    }
    return 0;
}
