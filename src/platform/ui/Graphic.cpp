/*
 * Works out what to draw for images and texts: the quads of a nine-sliced picture, the lines of a
 * text and the sprites inside it. OwnLayout fits a text to its own rectangle, GroupSize finds the
 * smallest such size among the texts sharing a UiTextGroup, and Layout lays the text out again
 * when that size is smaller. Both layouts are kept and reused until something they depend on
 * changes.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {
namespace {

// A field added to the style must join this list, or OwnLayout and Layout go on reusing a layout
// made with its old value.
bool SameStyle(const TextLayout::Style& a, const TextLayout::Style& b) {
    return a.fontSize == b.fontSize && a.weight == b.weight && a.horizontal == b.horizontal &&
           a.vertical == b.vertical && a.lineSpacing == b.lineSpacing && a.wrap == b.wrap &&
           a.shrinkToFit == b.shrinkToFit && a.minFontSize == b.minFontSize && a.richText == b.richText &&
           a.ellipsis == b.ellipsis;
}

}  // namespace

SliceBorder UiImage::Border() const {
    if (border) return *border;
    return sprite ? sprite->border : SliceBorder{};
}

std::vector<NineSlice::Quad> UiImage::Pieces(Rect area, float scale) const {
    const SliceBorder pixels = Border();
    if (type != Type::Sliced || !pixels.Any() || !sprite || sprite->Empty()) {
        return {NineSlice::Quad{area, glm::vec2(0.0f), glm::vec2(1.0f)}};
    }
    // Turns picture pixels into points: a 30-pixel border with pixelsPerUnit 2 and scale 3 becomes
    // 45 points. Zero or less counts as 1, which also avoids dividing by zero.
    const float toPoints = (pixelsPerUnit > 0.0f ? scale / pixelsPerUnit : scale);
    const SliceBorder points{pixels.left * toPoints, pixels.bottom * toPoints, pixels.right * toPoints,
                             pixels.top * toPoints};
    const glm::vec2 imageSize(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
    const auto quads = NineSlice::Quads(area, points, imageSize, pixels);
    // Pieces thinner than this (points) are rounding left-overs where corners meet.
    constexpr float THINNEST = 1e-3f;
    std::vector<NineSlice::Quad> pieces;
    for (const NineSlice::Quad& quad : quads) {
        if (quad.rect.size.x > THINNEST && quad.rect.size.y > THINNEST) pieces.push_back(quad);
    }
    return pieces;
}

TextLayout::Style UiText::Style(float textScale) const {
    TextLayout::Style style;
    style.fontSize = fontSize;
    style.weight = weight;
    style.horizontal = horizontalAlignment;
    style.vertical = verticalAlignment;
    style.lineSpacing = lineSpacing;
    style.wrap = wrap;
    style.shrinkToFit = shrinkToFit;
    style.minFontSize = minFontSize;
    style.richText = richText;
    style.ellipsis = ellipsis;
    // A larger text size grows the text as far as its rectangle holds it,
    // never below the size it has without it: a text that fits at its own
    // size fits at every text size.
    if (textScale > 1.0f) {
        // A size of 40 at scale 1.5 asks for 60 and may shrink back to 40. A text that shrinks
        // anyway keeps its own minimum.
        style.fontSize = fontSize * textScale;
        if (!shrinkToFit) style.minFontSize = fontSize;
        style.shrinkToFit = true;
    }
    return style;
}

const TextLayout& UiText::OwnLayout(const FontMetrics& metrics, glm::vec2 area, float textScale) const {
    const TextLayout::Style style = Style(textScale);
    // The metrics are compared by address. The returned reference is to own_, which the next new
    // layout overwrites.
    if (ownMetrics_ == &metrics && ownArea_ == area && ownText_ == text && SameStyle(ownStyle_, style)) return own_;
    own_ = TextLayout::Lay(text, style, metrics, area);
    ownText_ = text;
    ownStyle_ = style;
    ownArea_ = area;
    ownMetrics_ = &metrics;
    ++layoutCount_;
    return own_;
}

// Compares sizes from OwnLayout, not from Layout: Layout calls this method, so two texts asking
// each other would never finish. Own sizes of 40, 32 and 36 give each of the three texts 32.
float UiText::GroupSize(const FontMetrics& metrics, float own, float textScale) const {
    if (!sharesGroupSize) return own;
    const SceneObject* root = Object().Parent();
    while (root != nullptr && root->GetComponent<UiTextGroup>() == nullptr) root = root->Parent();
    if (root == nullptr) return own;
    float least = own;
    std::vector<const SceneObject*> open(root->Children().begin(), root->Children().end());
    while (!open.empty()) {
        const SceneObject* object = open.back();
        open.pop_back();
        // A nested group sizes its own texts, so its whole subtree is left out, as is an inactive
        // one.
        if (!object->ActiveInHierarchy() || object->GetComponent<UiTextGroup>() != nullptr) continue;
        const UiText* other = object->GetComponent<UiText>();
        const RectTransform* rect = object->GetComponent<RectTransform>();
        if (other != nullptr && other != this && other->sharesGroupSize && other->IsActiveAndEnabled() &&
            !other->text.empty() && rect != nullptr) {
            least = std::min(least, other->OwnLayout(metrics, rect->LocalRect().size, textScale).fontSize);
        }
        open.insert(open.end(), object->Children().begin(), object->Children().end());
    }
    return least;
}

const TextLayout& UiText::Layout(const FontMetrics& metrics, glm::vec2 area, float textScale) const {
    const TextLayout& own = OwnLayout(metrics, area, textScale);
    // The reference own stays valid here, because GroupSize skips this text and refreshes only the
    // layouts of others.
    const float cap = GroupSize(metrics, own.fontSize, textScale);
    const TextLayout::Style style = Style(textScale);
    // The cap is part of the key because another text of the group can change it while this one
    // stays the same.
    if (laidMetrics_ == &metrics && laidArea_ == area && laidText_ == text && SameStyle(laidStyle_, style) &&
        laidCap_ == cap) {
        return layout_;
    }
    if (cap < own.fontSize) {
        TextLayout::Style capped = style;
        capped.fontSize = cap;
        // The minimum must not lie above the new size: a minimum of 36 under a cap of 32 becomes
        // 32.
        capped.minFontSize = std::min(capped.minFontSize, cap);
        layout_ = TextLayout::Lay(text, capped, metrics, area);
        ++layoutCount_;
    } else {
        layout_ = own;
    }
    laidText_ = text;
    laidStyle_ = style;
    laidArea_ = area;
    laidMetrics_ = &metrics;
    laidCap_ = cap;
    return layout_;
}

// Text runs carry −1, sprite runs an empty string and their number: the letter a, a tag for sprite
// 12 and the letter b give runs numbered −1, 12 and −1. A malformed tag stays in the text as
// written.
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
            // Needs at least one digit, and at most six so that std::stoi cannot overflow an int.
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

// Each override names its concrete type, so a clone made through a Component pointer keeps it.
Component* UiImage::CloneInto(SceneObject& object) const { return &object.AddComponent<UiImage>(*this); }

Component* UiText::CloneInto(SceneObject& object) const { return &object.AddComponent<UiText>(*this); }

Component* UiTextGroup::CloneInto(SceneObject& object) const { return &object.AddComponent<UiTextGroup>(*this); }

}  // namespace quillmere::platform
