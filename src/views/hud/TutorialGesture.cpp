/*
 * Plays the looping hand that demonstrates a swipe inside a tutorial bubble. The constructor finds
 * the parts by name and remembers their resting colours, Aim turns the path to a direction, and
 * Pose sets hand, trail and ripple for a given time. Pose works everything out from the time and
 * the path alone, so it can be called with times in any order. Parts are held by handles and
 * skipped once they no longer resolve.
 */
#include "views/hud/TutorialGesture.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "animation/Easing.h"
#include "game/BaseView.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

using platform::RectTransform;
using platform::SceneObject;
using platform::UiImage;

namespace {

// With the three lengths in a row, the press ends at 0.25 s, the slide at 0.85 s and the fade at
// 1.25 s; after that the hand stays invisible until the cycle wraps.
constexpr float PRESS = 0.25f;  // s: the hand comes down
constexpr float SLIDE = 0.6f;  // s: from start to end
constexpr float LIFT = 0.4f;  // s: the hand fades at the end

void Collect(SceneObject& object, std::vector<UiImage*>& out) {
    for (UiImage* image : object.GetComponents<UiImage>()) out.push_back(image);
    for (SceneObject* child : object.Children()) Collect(*child, out);
}

RectTransform* Part(SceneObject& bubble, const char* name) {
    SceneObject* found = BaseView::FindRecursive(bubble, name);
    return found != nullptr ? found->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

// Only "Hand" is required: without it hand_ stays empty and Pose does nothing. Without
// "GestureEnd" the path has no length, and the hand presses in place. The colours are remembered
// before the first Pose, since that call already fades them.
TutorialGesture::TutorialGesture(SceneObject& bubble) {
    auto remember = [](RectTransform* part, std::vector<Tinted>& parts) {
        if (part == nullptr) return;
        std::vector<UiImage*> images;
        Collect(part->Object(), images);
        for (UiImage* image : images) parts.push_back({image->GetHandle<UiImage>(), image->color});
    };
    RectTransform* hand = Part(bubble, "Hand");
    if (hand == nullptr) return;
    hand_ = hand->GetHandle<RectTransform>();
    start_ = hand->anchoredPosition;
    end_ = start_;
    if (RectTransform* end = Part(bubble, "GestureEnd")) end_ = end->anchoredPosition;
    middle_ = (start_ + end_) * 0.5f;
    reach_ = glm::length(end_ - start_) * 0.5f;
    remember(hand, handParts_);
    if (RectTransform* trail = Part(bubble, "Trail")) {
        trail_ = trail->GetHandle<RectTransform>();
        trailHeight_ = trail->sizeDelta.y;
        remember(trail, trailParts_);
    }
    if (RectTransform* ripple = Part(bubble, "Ripple")) {
        ripple_ = ripple->GetHandle<RectTransform>();
        remember(ripple, rippleParts_);
    }
    Pose(0.0f);
}

// Lays the path along a direction, keeping the middle and length it has in the layout. A path from
// (-100, 0) to (100, 0) aimed up runs from (0, -100) to (0, 100). None leaves the path and the
// last aim as they are.
void TutorialGesture::Aim(Direction direction) {
    glm::vec2 way(0.0f);
    switch (direction) {
    case Direction::Up:
        way = {0.0f, 1.0f};
        break;
    case Direction::Down:
        way = {0.0f, -1.0f};
        break;
    case Direction::Right:
        way = {1.0f, 0.0f};
        break;
    case Direction::Left:
        way = {-1.0f, 0.0f};
        break;
    case Direction::None:
        return;
    }
    aimed_ = direction;
    start_ = middle_ - way * reach_;
    end_ = middle_ + way * reach_;
}

void TutorialGesture::Fade(std::vector<Tinted>& parts, float alpha) {
    for (Tinted& part : parts) {
        // Starts from the remembered colour, not the current one, or the fades would multiply up
        // from call to call and the part would never come back.
        if (UiImage* image = part.image.Get()) image->color = glm::vec4(glm::vec3(part.color), part.color.a * alpha);
    }
}

void TutorialGesture::Pose(float time) {
    RectTransform* hand = hand_.Get();
    if (hand == nullptr) return;
    // Negative times count as 0; later ones wrap, so the caller can pass a time that just keeps
    // growing.
    const float t = std::fmod(std::max(time, 0.0f), CYCLE);
    // Stays 0 during the press and 1 after the slide; at t = 0.55 the hand is halfway.
    const float slide = Easing::Quadratic::InOut(std::clamp((t - PRESS) / SLIDE, 0.0f, 1.0f));
    // Rises during the press, holds through the slide, then falls: t = 1.05 is halfway through the
    // lift and gives 0.5.
    const float handAlpha = t < PRESS ? t / PRESS : 1.0f - std::clamp((t - PRESS - SLIDE) / LIFT, 0.0f, 1.0f);
    const glm::vec2 at = start_ + (end_ - start_) * slide;
    hand->anchoredPosition = at;
    // Pressed in a little while it comes down, like a finger touching glass.
    const float press = t < PRESS ? 1.12f - 0.12f * Easing::Quadratic::Out(t / PRESS) : 1.0f;
    hand->Object().localScale = glm::vec3(press, press, 1.0f);
    Fade(handParts_, handAlpha);

    if (RectTransform* trail = trail_.Get()) {
        // A streak from the press to the finger, pointing whichever way the swipe goes.
        const glm::vec2 way = at - start_;
        // Judged by the whole path, because `way` is still zero at the start of the slide. On a
        // slanted path the longer side decides.
        const bool across = std::abs(end_.x - start_.x) >= std::abs(end_.y - start_.y);
        const float length = across ? std::abs(way.x) : std::abs(way.y);
        // The pivot sits on the edge where the swipe begins, so the streak grows towards the
        // finger while that edge stays at start_.
        trail->pivot =
            across ? glm::vec2(way.x >= 0.0f ? 0.0f : 1.0f, 0.5f) : glm::vec2(0.5f, way.y >= 0.0f ? 0.0f : 1.0f);
        trail->anchoredPosition = start_;
        trail->sizeDelta =
            across ? glm::vec2(length + trailHeight_, trailHeight_) : glm::vec2(trailHeight_, length + trailHeight_);
        // Comes in over the first 40 units of the slide, so no stub shows during the press: a
        // length of 10 gives a quarter of the hand's alpha.
        Fade(trailParts_, std::min(handAlpha, 1.0f) * std::clamp(length / 40.0f, 0.0f, 1.0f));
    }
    if (RectTransform* ripple = ripple_.Get()) {
        // The ring grows from 0.5 to 1.5 times its size in 0.45 s, running on into the slide, and
        // is fully faded when it gets there.
        const float ring = std::clamp(t / (PRESS + 0.2f), 0.0f, 1.0f);
        const float scale = 0.5f + ring;
        ripple->anchoredPosition = start_;
        ripple->Object().localScale = glm::vec3(scale, scale, 1.0f);
        Fade(rippleParts_, 1.0f - ring);
    }
}

}  // namespace quillmere
