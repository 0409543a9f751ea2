#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/FontWeight.h"
#include "platform/render/Image.h"
#include "platform/ui/FontMetrics.h"

namespace quillmere::platform {

// The game's typeface in its two weights through SDL2_ttf: measures text for
// layouts and draws it into white pictures (tinted when drawn). Without a
// font (a log line says why) nothing is drawn and text measures 0.
class TtfFonts final : public FontMetrics {
public:
    // Glyphs are rasterised at this many pixels per em.
    static constexpr int PIXELS = 48;

    TtfFonts();
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    bool Loaded(FontWeight weight) const { return Font(weight) != nullptr; }
    float Width(std::string_view text, FontWeight weight) const override;
    float LineHeight(FontWeight weight) const override;
    // One line of text, white on transparent, `LineHeight × pixels` tall
    // (`pixels` per em); null without the font. Sizes other than PIXELS are
    // opened at their first use and kept.
    std::shared_ptr<Image> Render(const std::string& text, FontWeight weight, int pixels = PIXELS) const;

    // `text` as the typeface `font` (a TTF_Font) can draw it: each character
    // it has no glyph for becomes one replacement glyph.
    static std::string Shown(const std::string& text, void* font);

private:
    void* Font(FontWeight weight) const { return weight == FontWeight::Bold ? bold_ : regular_; }

    void* FontAt(FontWeight weight, int pixels) const;

    bool started_ = false;
    mutable std::map<std::pair<FontWeight, int>, void*> sized_;  // TTF_Font, other sizes than PIXELS
    void* regular_ = nullptr;  // TTF_Font
    void* bold_ = nullptr;
};

}  // namespace quillmere::platform
