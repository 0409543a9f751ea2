#include "platform/ui/Graphic.h"

#include <cctype>

namespace quillmere::platform {

std::vector<UiText::Run> UiText::Runs(const std::string& text) {
    std::vector<Run> runs;
    std::string pending;
    const std::string open = "<sprite=";
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.compare(at, open.size(), open) == 0) {
            std::size_t digits = at + open.size();
            std::size_t end = digits;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) ++end;
            if (end > digits && end < text.size() && text[end] == '>' && end - digits <= 6) {
                if (!pending.empty()) runs.push_back({std::move(pending), -1});
                pending.clear();
                runs.push_back({"", std::stoi(text.substr(digits, end - digits))});
                at = end + 1;
                continue;
            }
        }
        pending.push_back(text[at]);
        ++at;
    }
    if (!pending.empty()) runs.push_back({std::move(pending), -1});
    return runs;
}

}  // namespace quillmere::platform
