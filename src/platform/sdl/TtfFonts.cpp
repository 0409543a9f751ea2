/*
 * Opens the two weights of the typeface, measures text with them and draws it into RGBA images.
 * Text passes through Shown before it is measured or drawn, so both work on the same glyphs.
 * Measures are taken at PIXELS and divided by it, which makes them shares of an em that layouts
 * can scale. Fonts of other sizes are opened when Render first asks for them, and they live until
 * the destructor.
 */
#include "platform/sdl/TtfFonts.h"

#include <algorithm>

#include <SDL_ttf.h>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace quillmere::platform {
namespace {

TTF_Font* AsFont(void* font) { return static_cast<TTF_Font*>(font); }

const char* FileOf(FontWeight weight) {
    return weight == FontWeight::Bold ? QUILLMERE_FONT_BOLD_FILE : QUILLMERE_FONT_REGULAR_FILE;
}

void* Open(const char* path, int pixels = TtfFonts::PIXELS) {
    TTF_Font* font = TTF_OpenFont(path, pixels);
    if (font == nullptr) Log::Error(std::string("Could not open the game's font: ") + TTF_GetError());
    return font;
}

// The lookup takes 16 bits, so higher characters count as missing. Without the check U+1F600 would
// be cut to 0xF600 and a different glyph looked up.
bool Provided(TTF_Font* font, char32_t c) {
    return c <= 0xFFFF && TTF_GlyphIsProvided(font, static_cast<Uint16>(c)) != 0;
}

// Writes one to four bytes by the size of the code: 0xE9 becomes 0xC3 0xA9, and 0x20AC becomes
// 0xE2 0x82 0xAC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Needs a font that is not null; Width and Render check theirs first.
std::string TtfFonts::Shown(const std::string& text, void* font) {
    TTF_Font* f = AsFont(font);
    std::string out;
    out.reserve(text.size());
    const char32_t replacement = Provided(f, 0xFFFD) ? char32_t{0xFFFD} : char32_t{'?'};
    for (std::size_t at = 0; at < text.size();) {
        const auto [code, length] = DecodeUtf8(text, at);
        if (length == 0) {
            // Without this step a length of 0 would keep the loop on the same byte for ever.
            ++at;
            continue;
        }
        at += length;
        // Control characters such as a line break pass through without a glyph.
        if (code < 0x20 || Provided(f, code)) {
            AppendUtf8(out, code);
        } else if (!(code >= 0x0300 && code <= 0x036F)) {
            // Not in the typeface: one replacement glyph rather than a box
            // (a combining mark it lacks is left off).
            AppendUtf8(out, replacement);
        }
    }
    return out;
}

TtfFonts::TtfFonts() {
    if (TTF_Init() != 0) {
        Log::Error(std::string("Could not start the font system: ") + TTF_GetError());
        // Both fonts stay null, and the other methods answer as they do without a font.
        return;
    }
    started_ = true;
    regular_ = Open(FileOf(FontWeight::Regular));
    bold_ = Open(FileOf(FontWeight::Bold));
}

void* TtfFonts::FontAt(FontWeight weight, int pixels) const {
    if (pixels == PIXELS || Font(weight) == nullptr) return Font(weight);
    // A reference into the map, so the font opened below is stored at once. A failed open leaves
    // null there, and the next call tries again.
    void*& font = sized_[{weight, pixels}];
    if (font == nullptr) font = Open(FileOf(weight), pixels);
    return font;
}

TtfFonts::~TtfFonts() {
    // Fonts must be closed before TTF_Quit. Entries can be null after a failed open.
    for (const auto& [key, font] : sized_) {
        if (font != nullptr) TTF_CloseFont(AsFont(font));
    }
    if (regular_ != nullptr) TTF_CloseFont(AsFont(regular_));
    if (bold_ != nullptr) TTF_CloseFont(AsFont(bold_));
    if (started_) TTF_Quit();
}

float TtfFonts::Width(std::string_view text, FontWeight weight) const {
    void* font = Font(weight);
    if (font == nullptr || text.empty()) return 0.0f;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(AsFont(font), Shown(std::string(text), font).c_str(), &w, &h) != 0) return 0.0f;
    // In ems: 120 pixels at 48 to the em give 2.5.
    return static_cast<float>(w) / PIXELS;
}

float TtfFonts::LineHeight(FontWeight weight) const {
    void* font = Font(weight);
    if (font == nullptr) return 1.0f;
    return static_cast<float>(TTF_FontHeight(AsFont(font))) / PIXELS;
}

std::shared_ptr<Image> TtfFonts::Render(const std::string& text, FontWeight weight, int pixels) const {
    void* font = FontAt(weight, pixels);
    if (font == nullptr || text.empty()) return nullptr;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(AsFont(font), Shown(text, font).c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return nullptr;
    // On a little-endian machine this format lies in memory as red, green, blue, alpha, the order
    // the image's bytes are copied in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return nullptr;
    auto image = std::make_shared<Image>();
    image->name = text;
    image->width = rgba->w;
    image->height = rgba->h;
    image->rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one by one because the surface may pad them: a row 3 pixels wide fills
        // 12 bytes in the image, but the next one starts `pitch` bytes on in the surface.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + static_cast<std::ptrdiff_t>(rgba->w) * 4,
                  image->rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace quillmere::platform
