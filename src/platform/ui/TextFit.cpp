/*
 * Walks a scene and reports, one message per text, the texts a player would not see whole, and
 * measures where a text's letters fall on the screen. Interface texts go through Check, which lays
 * each one out and tests it on the spot as it recurses. World texts need two passes: CollectWorld
 * first projects the texts and models through the main camera, then ClippedWorldTexts compares
 * them with each other. Both routes reduce things to rectangles in screen pixels and share Overlap
 * and Holds, so one tolerance governs them all.
 */
#include "platform/ui/TextFit.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"

namespace quillmere::platform {
namespace {

// Screen pixels a text may reach past an edge (rounding).
constexpr float TOLERANCE = 1.0f;

// Rounds to whole units, so a small overflow can print two equal sizes: 300.4 in 300 reads "300"
// on both sides.
std::string Size(glm::vec2 size) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0f x %.0f", static_cast<double>(size.x), static_cast<double>(size.y));
    return text;
}

// The rectangles must share more than TOLERANCE on both axes, so touching neighbours do not count.
// Along x, 0..10 and 9..20 do not overlap (9 + 1 < 10 is false), while 0..10 and 8.5..20 do.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x + TOLERANCE < b.Max().x && b.min.x + TOLERANCE < a.Max().x && a.min.y + TOLERANCE < b.Max().y &&
           b.min.y + TOLERANCE < a.Max().y;
}

// The outer rectangle is in effect a pixel larger on each side: with a left edge at 0, a text
// starting at -1 is held and one at -1.5 is not.
bool Holds(const Rect& outer, const Rect& inner) {
    return inner.min.x >= outer.min.x - TOLERANCE && inner.min.y >= outer.min.y - TOLERANCE &&
           inner.Max().x <= outer.Max().x + TOLERANCE && inner.Max().y <= outer.Max().y + TOLERANCE;
}

// The screen rectangle of a laid-out text's letters; empty when it is not drawn.
Rect Block(const RectTransform& rect, const TextLayout& layout) {
    const Rect local = rect.LocalRect();
    const Rect area = rect.ScreenRect();
    // Also keeps the division below from a zero height.
    if (local.size.y <= 0.0f || layout.lines.empty()) return {};
    // Layout lengths are in the element's own units, before any scale. The height ratio turns them
    // into pixels and serves for x too, so it relies on both axes being scaled alike.
    const float scale = area.size.y / local.size.y;
    // The seeds are the opposite edges, so the first line replaces them and the loop ends with the
    // span of the widest reach on either side.
    float left = local.size.x;
    float right = 0.0f;
    for (const TextLayout::Line& line : layout.lines) {
        left = std::min(left, line.x);
        right = std::max(right, line.x + line.width);
    }
    // The letters' bodies: a line's height holds room above the capitals
    // and below the descenders that no letter inks.
    constexpr float INKED = 0.35f;  // half the inked part of a line's height
    // y grows upwards, so the first line gives the top and the last the bottom. One line of height
    // 40 centred at 50 gives 64 and 36.
    const float top = layout.lines.front().centerY + layout.lineHeight * INKED;
    const float bottom = layout.lines.back().centerY - layout.lineHeight * INKED;
    const glm::vec2 low = area.min + glm::vec2(left, bottom) * scale;
    return Rect{low, glm::vec2(right - left, top - bottom) * scale};
}

// A picture drawn over part of the text (an icon, a lamp, a close button),
// looked for in the text's control (its nearest button) or else its parent;
// a mostly see-through one is a sheen that leaves the letters readable.
const SceneObject* OverlappedPicture(const SceneObject& group, const SceneObject& text, const Rect& block,
                                     bool& passed) {
    if (!group.ActiveInHierarchy()) return nullptr;
    // The walk is depth first in child order, and `passed` is shared by the whole recursion: it
    // turns true on reaching the text, so pictures met earlier, which lie beneath it, are ignored.
    // Returning here also leaves out the text's own children.
    if (&group == &text) {
        passed = true;
        return nullptr;
    }
    constexpr float SEE_THROUGH = 0.5f;
    const auto* image = group.GetComponent<UiImage>();
    const auto* rect = group.GetComponent<RectTransform>();
    if (passed && image != nullptr && rect != nullptr && image->IsActiveAndEnabled() && image->color.a >= SEE_THROUGH) {
        const Rect picture = rect->ScreenRect();
        // Only a picture that cuts into the block counts; one that encloses the whole block is
        // passed over.
        if (Overlap(picture, block) && !Holds(picture, block)) return &group;
    }
    for (const SceneObject* child : group.Children()) {
        if (const SceneObject* found = OverlappedPicture(*child, text, block, passed)) return found;
    }
    return nullptr;
}

// The text's control, or its parent unless that is a whole canvas (whose
// other pictures belong to other views).
const SceneObject* GroupOf(const SceneObject& text) {
    // A button at any height above the text wins over the direct parent, so a label nested deep in
    // a button is still compared with all of that button's pictures.
    for (const SceneObject* at = text.Parent(); at != nullptr; at = at->Parent()) {
        if (at->GetComponent<Button>() != nullptr) return at;
    }
    // Null means there is no group, and the caller then skips the picture test.
    const SceneObject* parent = text.Parent();
    return parent != nullptr && parent->GetComponent<Canvas>() == nullptr ? parent : nullptr;
}

void Check(const SceneObject& object, const FontMetrics& metrics, glm::vec2 screen, float textScale, bool scrolled,
           std::vector<std::string>& out) {
    if (!object.ActiveInHierarchy()) return;
    // Passed by value, so the flag reaches everything below the list but not its siblings.
    scrolled = scrolled || object.GetComponent<ScrollList>() != nullptr;
    const auto* text = object.GetComponent<UiText>();
    const auto* rect = object.GetComponent<RectTransform>();
    if (text != nullptr && rect != nullptr && text->IsActiveAndEnabled() && !text->text.empty()) {
        const TextLayout& layout = text->Layout(metrics, rect->LocalRect().size, textScale);
        std::string shown;
        // Line breaks are written as a visible \n so that each message stays on one line.
        for (const char c : text->text) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
        const std::string what = object.Name() + " \"" + shown + "\": ";
        const Rect block = Block(*rect, layout);
        const SceneObject* group = GroupOf(object);
        // Must start false for each text, since OverlappedPicture sets it while walking the group.
        bool passed = false;
        // The tests form one chain, so a text gets at most one message, the lack of room first.
        // Inside a scroll list the screen edge test is skipped, while the fit and picture tests
        // still run.
        if (!layout.fits) {
            out.push_back(what + "needs " + Size(layout.size) + " in " + Size(rect->LocalRect().size));
        } else if (block.size.y <= 0.0f || text->color.a <= 0.01f) {
            // Not drawn (or faded out): nothing more to see.
        } else if (!scrolled && !Holds(Rect{glm::vec2(0.0f), screen}, block)) {
            out.push_back(what + "reaches past the screen's edge");
        } else if (const SceneObject* picture =
                       group != nullptr ? OverlappedPicture(*group, object, block, passed) : nullptr) {
            out.push_back(what + "runs into " + picture->Name());
        }
    }
    // Children are visited whether or not this object has a text, but not below an inactive
    // object.
    for (const SceneObject* child : object.Children()) Check(*child, metrics, screen, textScale, scrolled, out);
}

// A world text or model as the camera shows it.
struct Seen {
    // Borrowed from the scene, so a Seen must not outlive the object it points to.
    const SceneObject* object = nullptr;
    Rect screen;
    float depth = 0.0f;  // along the camera's view: the nearest point
};

// An object counts as being under itself.
bool Under(const SceneObject& object, const SceneObject& group) {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        if (at == &group) return true;
    }
    return false;
}

// The screen box and nearest depth of `corners` (local) placed by `object`.
template <std::size_t N>
Seen Project(const SceneObject& object, const Camera& camera, const glm::vec3 (&corners)[N]) {
    const glm::mat4 world = object.LocalToWorld();
    const glm::vec3 eye = camera.Object().Position();
    const glm::vec3 forward = camera.Forward();
    // The seeds are the extremes the wrong way round, so the first corner replaces them; the
    // result is the upright box around all projected corners.
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    float depth = std::numeric_limits<float>::max();
    for (const glm::vec3& corner : corners) {
        const glm::vec3 at = glm::vec3(world * glm::vec4(corner, 1.0f));
        const glm::vec2 screen = camera.WorldToScreenPoint(at);
        low = glm::min(low, screen);
        high = glm::max(high, screen);
        // The distance along the view direction, not the straight line to the eye, so objects side
        // by side at the same depth compare as equal.
        depth = std::min(depth, glm::dot(at - eye, forward));
    }
    return Seen{&object, Rect{low, high - low}, depth};
}

// A world text's letters as the camera shows them; none when it draws nothing.
std::optional<Seen> SeenText(const SceneObject& object, const TextRenderer& text, const FontMetrics& metrics,
                             const Camera& camera) {
    // As the renderer sizes it: the raster's line is a little over the letter height.
    float width = text.fontSize * metrics.Width(text.text, text.weight) / 0.75f;
    float letters = text.fontSize;
    // A text too wide is scaled down as a whole, its height with its width. With fontSize 1.5 and
    // a metrics width of 4, width is 1.5 × 4 / 0.75 = 8; a maxWidth of 6 then gives letters 1.5 ×
    // 6 / 8 = 1.125 high. A maxWidth of 0 or less sets no limit.
    if (text.maxWidth > 0.0f && width > text.maxWidth) {
        letters *= text.maxWidth / width;
        width = text.maxWidth;
    }
    if (width <= 0.0f) return std::nullopt;
    // The letters are taken as a flat rectangle centred on the object's origin, in its local z = 0
    // plane.
    const glm::vec3 corners[4] = {{-width / 2, -letters / 2, 0},
                                  {width / 2, -letters / 2, 0},
                                  {-width / 2, letters / 2, 0},
                                  {width / 2, letters / 2, 0}};
    return Project(object, camera, corners);
}

void CollectWorld(const SceneObject& object, const FontMetrics& metrics, const Camera& camera, std::vector<Seen>& texts,
                  std::vector<Seen>& models) {
    if (!object.ActiveInHierarchy()) return;
    const auto* text = object.GetComponent<TextRenderer>();
    const auto* parentText = object.Parent() != nullptr ? object.Parent()->GetComponent<TextRenderer>() : nullptr;
    // A child text repeating its parent's string would otherwise be listed, and reported, a second
    // time.
    const bool copy = parentText != nullptr && text != nullptr && parentText->text == text->text;  // an outline
    if (text != nullptr && text->IsActiveAndEnabled() && !text->text.empty() && text->color.a >= 0.5f && !copy) {
        if (const auto seen = SeenText(object, *text, metrics, camera)) texts.push_back(*seen);
    }
    const auto* model = object.GetComponent<MeshRenderer>();
    // A mesh without positions would leave the bounds below at their seeds.
    if (model != nullptr && model->IsActiveAndEnabled() && model->mesh && !model->mesh->positions.empty()) {
        glm::vec3 low(std::numeric_limits<float>::max());
        glm::vec3 high(std::numeric_limits<float>::lowest());
        for (const glm::vec3& p : model->mesh->positions) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // The model's middle half across: a box round a round model holds
        // corners it never draws.
        const glm::vec3 middle = (low + high) * 0.5f;
        // A quarter of the full extent on each side of the middle: a mesh from 0 to 8 is tested as
        // 2 to 6. Depth shrinks too, so the nearest depth is that of the smaller box.
        const glm::vec3 half = (high - low) * 0.25f;
        const glm::vec3 corners[8] = {
            middle + glm::vec3(-half.x, -half.y, -half.z), middle + glm::vec3(half.x, -half.y, -half.z),
            middle + glm::vec3(-half.x, half.y, -half.z),  middle + glm::vec3(half.x, half.y, -half.z),
            middle + glm::vec3(-half.x, -half.y, half.z),  middle + glm::vec3(half.x, -half.y, half.z),
            middle + glm::vec3(-half.x, half.y, half.z),   middle + glm::vec3(half.x, half.y, half.z)};
        models.push_back(Project(object, camera, corners));
    }
    for (const SceneObject* child : object.Children()) CollectWorld(*child, metrics, camera, texts, models);
}

}  // namespace

std::vector<std::string> ClippedWorldTexts(const Scene& scene, const FontMetrics& metrics) {
    std::vector<std::string> out;
    const Camera* camera = Camera::Main(scene);
    if (camera == nullptr) return out;
    std::vector<Seen> texts;
    std::vector<Seen> models;
    // Everything is collected before any comparison, because a text may be crossed by something
    // that comes later in the hierarchy.
    for (const SceneObject* root : scene.Roots()) CollectWorld(*root, metrics, *camera, texts, models);
    const glm::vec2 screen = scene.GetInput().ScreenSize();
    for (const Seen& text : texts) {
        // Not null: CollectWorld lists a text only for an object that has a TextRenderer.
        const auto* renderer = text.object->GetComponent<TextRenderer>();
        const std::string what = text.object->Name() + " \"" + renderer->text + "\": ";
        // A count's group: the model or bar it is drawn on, with its other parts.
        const SceneObject* group = text.object->Parent() != nullptr ? text.object->Parent() : text.object;
        // Each finding ends the work on this text, so the order is screen edge, other texts, then
        // models.
        if (!Holds(Rect{glm::vec2(0.0f), screen}, text.screen)) {
            out.push_back(what + "reaches past the screen's edge");
            continue;
        }
        // If several texts cross this one, the last in the list is named. Two texts of separate
        // groups that cross each other are both reported.
        const Seen* crossed = nullptr;
        for (const Seen& other : texts) {
            if (&other != &text && !Under(*other.object, *group) && Overlap(other.screen, text.screen))
                crossed = &other;
        }
        if (crossed != nullptr) {
            out.push_back(what + "runs into " + crossed->object->Name() + " \"" +
                          crossed->object->GetComponent<TextRenderer>()->text + "\"");
            continue;
        }
        for (const Seen& model : models) {
            // The model must be nearer than the text's nearest corner as well as overlap it on the
            // screen; the first such model is named.
            if (!Under(*model.object, *group) && model.depth < text.depth && Overlap(model.screen, text.screen)) {
                out.push_back(what + "is behind " + model.object->Name());
                break;
            }
        }
    }
    return out;
}

// Sizes the text through SeenText, as CollectWorld does, but does not look at activity or opacity,
// so a hidden or faded text still yields its rectangle.
Rect WorldTextRect(const SceneObject& object, const FontMetrics& metrics) {
    const auto* text = object.GetComponent<TextRenderer>();
    const Camera* camera = Camera::Main(object.GetScene());
    if (text == nullptr || camera == nullptr || text->text.empty()) return Rect{};
    const auto seen = SeenText(object, *text, metrics, *camera);
    return seen ? seen->screen : Rect{};
}

std::vector<std::string> ClippedTexts(const Scene& scene, const FontMetrics& metrics) {
    std::vector<std::string> out;
    const Input& input = scene.GetInput();
    // The walk starts outside any scroll list, and each root gets the screen size and text scale
    // currently held by the input.
    for (const SceneObject* root : scene.Roots())
        Check(*root, metrics, input.ScreenSize(), input.TextScale(), false, out);
    return out;
}

// The caller supplies the text scale; it must be the one in force for the rectangle to match what
// is on the screen.
Rect InkedRect(const SceneObject& object, const FontMetrics& metrics, float textScale) {
    const auto* text = object.GetComponent<UiText>();
    const auto* rect = object.GetComponent<RectTransform>();
    if (text == nullptr || rect == nullptr || text->text.empty()) return {};
    return Block(*rect, text->Layout(metrics, rect->LocalRect().size, textScale));
}

}  // namespace quillmere::platform
