/*
 * Hands text to SDL's clipboard, turning its zero for success into true and logging the reason on
 * failure.
 */
#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace quillmere::platform {

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Log::Error(std::string("Could not put the text on the clipboard: ") + SDL_GetError());
    return false;
}

}  // namespace quillmere::platform
