#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/FontWeight.h"
#include "platform/render/Image.h"
#include "platform/scene/Component.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/NineSlice.h"
#include "platform/ui/TextLayout.h"

namespace quillmere::platform {

// A picture filling its element's rectangle (a plain colour without one).
// Sliced, it is drawn as nine pieces: the corners keep their size (scaled
// with the canvas) and only the centre and edges stretch, so a rounded shape
// fits any rectangle.
class UiImage final : public Component {
public:
    Component* CloneInto(SceneObject& object) const override;
    enum class Type { Simple, Sliced };

    std::shared_ptr<const Image> sprite;
    glm::vec4 color{1.0f};
    bool raycastTarget = true;  // takes the pointer (and so hides what is under it)
    Type type = Type::Simple;
    std::optional<SliceBorder> border;  // sprite pixels; the sprite's own border when unset
    float pixelsPerUnit = 1.0f;  // sprite pixels per canvas unit, for the corners' size

    // The corner sizes in sprite pixels.
    SliceBorder Border() const;
    // The pieces to draw in `area` (screen points) at `scale` points per
    // canvas unit: nine when sliced with a border, else one piece, the whole
    // rectangle and picture.
    std::vector<NineSlice::Quad> Pieces(Rect area, float scale) const;
};

// Text in its element's rectangle: wrapped at spaces to the width, "\n"
// starts a line, aligned within the rectangle (centred by default). Inline
// sprite tags "<sprite=5>" draw picture 5 of `spriteSheet` at the letter
// height and wrap like a word.
class UiText final : public Component {
public:
    Component* CloneInto(SceneObject& object) const override;
    std::string text;
    float fontSize = 48.0f;  // canvas units
    FontWeight weight = FontWeight::Regular;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    float lineSpacing = 1.0f;  // baseline distance in line heights
    bool wrap = true;
    bool shrinkToFit = false;  // the size steps down until the text fits the rectangle
    float minFontSize = 16.0f;  // canvas units; shrinking stops here
    glm::vec4 color{1.0f};
    bool raycastTarget = false;
    // Off for text from outside the game (player names, tournament titles):
    // tags are then shown as the characters they are.
    bool richText = true;
    // One line (with `wrap` off) cut to its rectangle with "…" when it is wider.
    bool ellipsis = false;
    std::vector<std::shared_ptr<const Image>> spriteSheet;
    // One of the texts under the nearest UiTextGroup above it that share a
    // size: each is laid out at the smallest size any of them, shown, takes
    // on its own (the labels of a pop-up's buttons, so a long one that shrank
    // to fit its button does not stand smaller than its neighbours).
    bool sharesGroupSize = false;

    // The text laid out in a rectangle of `area` canvas units, at the
    // player's text size `textScale` (Input::TextScale): grown by it as far
    // as the rectangle holds the text, never smaller than at 1. Kept until
    // the text, its style, the area, the size or the metrics change, so
    // drawing every frame does not lay it out every frame.
    const TextLayout& Layout(const FontMetrics& metrics, glm::vec2 area, float textScale = 1.0f) const;
    // How many times Layout has laid the text out (not counting kept ones).
    long LayoutCount() const { return layoutCount_; }
    // The layout last made, while it is of the current text; null otherwise.
    const TextLayout* LastLayout() const { return laidText_ == text && laidMetrics_ != nullptr ? &layout_ : nullptr; }

    struct Run {
        std::string text;  // a piece of text, or
        int sprite = -1;  // the index of an inline sprite
    };
    // The text split at its sprite tags; a malformed tag stays text.
    static std::vector<Run> Runs(const std::string& text);

private:
    TextLayout::Style Style(float textScale) const;
    // The layout at the text's own size, as if it were in no group.
    const TextLayout& OwnLayout(const FontMetrics& metrics, glm::vec2 area, float textScale) const;
    // The smallest own size of the shown texts sharing this one's group (its own without a group).
    float GroupSize(const FontMetrics& metrics, float own, float textScale) const;

    mutable TextLayout own_;
    mutable std::string ownText_;
    mutable TextLayout::Style ownStyle_;
    mutable glm::vec2 ownArea_{-1.0f};
    mutable const FontMetrics* ownMetrics_ = nullptr;
    mutable float laidCap_ = -1.0f;
    mutable TextLayout layout_;
    mutable std::string laidText_;
    mutable TextLayout::Style laidStyle_;
    mutable glm::vec2 laidArea_{-1.0f};
    mutable const FontMetrics* laidMetrics_ = nullptr;
    mutable long layoutCount_ = 0;
};

// Marks the part of the interface whose group-sharing texts (UiText's
// `sharesGroupSize`) share one size: a pop-up's panel, a screen's button row.
// A group inside another is a group of its own.
class UiTextGroup final : public Component {
public:
    Component* CloneInto(SceneObject& object) const override;
};

}  // namespace quillmere::platform
