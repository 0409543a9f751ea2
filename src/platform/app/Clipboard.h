#pragma once

#include <string>

namespace quillmere::platform {

// The desktop's clipboard, given by the window back end (the only part that
// talks to the window system).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False, with a log line, when the window system refused it.
    virtual bool SetText(const std::string& text) = 0;
};

}  // namespace quillmere::platform
