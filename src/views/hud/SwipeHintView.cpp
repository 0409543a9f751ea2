/*
 * Slides an arrow across the board when the player has not moved for a while. Entering the level
 * view or making a move calls StartTimer, which drops the current wait or arrow and begins a new
 * wait; changing to another view only clears. When the wait ends, AnimateArrow asks the level for
 * a direction and Animate flies the arrow, with Place setting its position and alpha. The end of
 * the flight starts the next wait, so the hint repeats until there is no direction to show.
 */
#include "views/hud/SwipeHintView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/Easing.h"
#include "animation/ShapeCurve.h"
#include "game/Game.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

namespace quillmere {

namespace {

// The arrow fades in over the first half of its way and out over the second.
const ShapeCurve& Opacity() {
    static const ShapeCurve curve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    return curve;
}

constexpr float REACH = 1.5f;  // world units from the board's centre

}  // namespace

void SwipeHintView::Create() {
    sprite = Object().GetComponentInChildren<platform::SpriteRenderer>(true);
    if (sprite != nullptr) sprite->SetEnabled(false);
    Object().localPosition = glm::vec3(0.0f);
}

void SwipeHintView::ViewChanged(View view, bool /*animate*/) {
    if (view == View::Level) {
        StartTimer();
    } else {
        ClearTimer();
    }
}

void SwipeHintView::Step(const Steps& /*steps*/) { StartTimer(); }

Direction SwipeHintView::HintDirection(const Game& game) {
    const Level& level = game.currentLevel();
    // The flag is true up to level 2 and false in a tournament, whatever the level number.
    return level.GetHintDirection(game.data.level <= 2 && !level.isTournament());
}

// Level 2 waits 5 s and level 4 waits 10 s; from level 5 on, 12.5 s and more are cut to
// timeToDisplay, 12 s by default.
float SwipeHintView::Wait(int level) const { return std::min(static_cast<float>(level) * 2.5f, timeToDisplay); }

bool SwipeHintView::Showing() const { return sprite != nullptr && sprite->Enabled(); }

void SwipeHintView::StartTimer() {
    ClearTimer();
    timer = AnimationExtensions::Delay(*this, Wait(game->data.level), [this]() {
        AnimateArrow([this]() {
            // The view is asked for again here because it may have changed during the flight; a
            // new wait is wanted only on the board.
            if (game->views->IsCurrent(View::Level)) StartTimer();
        });
    });
}

void SwipeHintView::ClearTimer() {
    StopRoutine(timer);
    // Either the wait or the flight may be under way, so both are stopped, and the sprite is
    // hidden here without relying on the flight's own ending.
    StopRoutine(animation);
    if (sprite != nullptr) sprite->SetEnabled(false);
}

void SwipeHintView::AnimateArrow(Action onComplete) {
    switch (HintDirection(*game)) {
    case Direction::Up:
        Animate({0.0f, -REACH, 0.0f}, {0.0f, REACH, 0.0f}, std::move(onComplete));
        break;
    case Direction::Down:
        Animate({0.0f, REACH, 0.0f}, {0.0f, -REACH, 0.0f}, std::move(onComplete));
        break;
    case Direction::Right:
        Animate({-REACH, 0.0f, 0.0f}, {REACH, 0.0f, 0.0f}, std::move(onComplete));
        break;
    case Direction::Left:
        Animate({REACH, 0.0f, 0.0f}, {-REACH, 0.0f, 0.0f}, std::move(onComplete));
        break;
    case Direction::None:
        break;  // quiet until the next move or view
    }
}

void SwipeHintView::Animate(glm::vec3 from, glm::vec3 to, Action onComplete) {
    // onComplete is not called in this case, so no further wait is started.
    if (sprite == nullptr) return;
    sprite->SetEnabled(true);
    // Its up axis along the way, looking along +z.
    const glm::vec3 way = to - from;
    // Up gives 0 and needs no turn; right has way = (3, 0), so atan2(-3, 0) is -90 degrees, which
    // swings the up axis onto +x.
    Object().localRotation = glm::angleAxis(std::atan2(-way.x, way.y), glm::vec3(0.0f, 0.0f, 1.0f));
    StopRoutine(animation);
    // t runs on to 3.5 although the way ends at 1: the rest is a pause with the arrow unseen
    // before onComplete starts the next wait.
    animation = AnimationExtensions::Animate(
        *this, [this, from, to](float t) { Place(from, to, t); }, 0.0f, 3.5f, 1.0f, 0.0f, Easing::Circular::In,
        [this, onComplete = std::move(onComplete)]() {
            if (sprite != nullptr) sprite->SetEnabled(false);
            if (onComplete) onComplete();
        });
}

void SwipeHintView::Place(glm::vec3 from, glm::vec3 to, float t) {
    const float k = std::clamp(t, 0.0f, 1.0f);
    // A unit towards the camera, so it shows over the tiles.
    Object().localPosition = from + (to - from) * k + glm::vec3(0.0f, 0.0f, -1.0f);
    // Past the end of the way the arrow stands still at `to`, kept transparent; at t = 0.5 it is
    // over the centre and fully opaque.
    if (sprite != nullptr) sprite->color.a = t > 1.0f ? 0.0f : Opacity().Evaluate(t);
}

}  // namespace quillmere
