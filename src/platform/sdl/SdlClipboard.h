#pragma once

#include "platform/app/Clipboard.h"

namespace quillmere::platform {

// The window system's clipboard through SDL; use it while an SdlBackend
// (which starts SDL's video) exists.
class SdlClipboard final : public Clipboard {
public:
    bool SetText(const std::string& text) override;
};

}  // namespace quillmere::platform
