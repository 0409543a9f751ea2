#pragma once

#include <optional>
#include <string>

namespace quillmere {
class SettingsStore;
}

namespace quillmere::platform {

// How the game is shown on this desktop, kept in the player's data folder
// beside the saved game: the window as it was left, and the player's wishes
// for less motion and for larger text. A stored record, read tolerantly;
// values out of range read as their defaults, so a damaged record never
// opens a window nobody can see.
struct DisplaySettings {
    static constexpr const char* KEY = "Quillmere_Display";

    int windowWidth = 540;  // screen points; when fullscreen, the size the window goes back to
    int windowHeight = 960;
    std::optional<int> windowX;  // none: centred
    std::optional<int> windowY;
    bool fullscreen = false;
    bool reducedMotion = false;
    int textSize = 100;  // percent: one of TEXT_SIZES

    // The text sizes a player can pick, in percent of the layouts' own.
    static constexpr int TEXT_SIZES[] = {100, 150, 200};
    static bool IsTextSize(int percent);

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("windowWidth", self.windowWidth);
        v("windowHeight", self.windowHeight);
        v("windowX", self.windowX);
        v("windowY", self.windowY);
        v("fullscreen", self.fullscreen);
        v("reducedMotion", self.reducedMotion);
        v("textSize", self.textSize);
    }

    // The stored record, or the defaults when there is none.
    static DisplaySettings Load(SettingsStore& store);
    // False (logged by the store) when it could not be written.
    bool Save(SettingsStore& store) const;

    std::string ToJson() const;
    static DisplaySettings FromJson(const std::string& text);
};

}  // namespace quillmere::platform
