/*
 * Puts up the guidance line of the early levels and the hand that shows the swipe. A change of
 * view destroys the old bubbles, then Visible starts the level's first line and, at levels 1 and
 * 2, loads a bubble; each Step goes on to the following line if there is one. The text has two
 * drivers that take turns: the fade-in routine while `animation` runs, and Update's bob after it.
 * Bubbles are aimed again when the playback length changes, posed in Update and placed in
 * LateUpdate, all on the one clock gestureTime_.
 */
#include "views/hud/TutorialView.h"

#include <algorithm>
#include <cmath>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "game/Game.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "views/hud/SwipeHintView.h"

namespace quillmere {

using platform::RectTransform;
using platform::SceneObject;

void TutorialView::Create() {
    if (SceneObject* text = FindRecursive("TutorialText")) {
        tutorialText = text->GetComponent<platform::UiText>();
        tutorialTextTransform = text->GetComponent<RectTransform>();
    }
    if (SceneObject* shadow = FindRecursive("TutorialTextShadow")) {
        shadow_ = shadow->GetComponent<platform::UiText>();
        shadowTransform_ = shadow->GetComponent<RectTransform>();
    }
    // Measured here, before any animation moves the text, so it is the layout's own distance;
    // SetText uses its y to keep the shadow in step.
    if (shadowTransform_ != nullptr && tutorialTextTransform != nullptr) {
        shadowOffset_ = shadowTransform_->anchoredPosition - tutorialTextTransform->anchoredPosition;
    }
    if (tutorialText != nullptr) tutorialText->text.clear();
    if (shadow_ != nullptr) shadow_->text.clear();

    levelTexts[1] =
        std::make_unique<LevelTutorialText>("Swipe and match the green gems\ntogether to hatch the dragon egg!");
    levelTexts[2] = std::make_unique<LevelTutorialText>("Merge two green gems together\nto produce a yellow gem!");
    levelTexts[3] = std::make_unique<LevelTutorialText>(
        "Light blue gems can be made by merging:\n<sprite=6> + <sprite=6> = <sprite=7>\n"
        "<sprite=5> + <sprite=5> + <sprite=5> = <sprite=7>");
    levelTexts[4] = std::make_unique<LevelTutorialText>(
        "New <sprite=5> or <sprite=6> spawns in\na random free spot after each move!");
    levelTexts[5] = std::make_unique<LevelTutorialText>("Hatch the dragon egg before\nthe game board fills up!");
}

void TutorialView::Visible(bool visible, bool /*animate*/) {
    Object().SetActive(visible);
    if (!visible) return;
    // Without this NextText would go on from the line shown last instead of starting at the
    // level's first.
    current = nullptr;
    NextText();
    if (game->currentLevel().isTournament()) return;
    if (game->data.level == 1) LoadTutorialBubble(level1TutorialBubble, "_TutorialBubble/level1TutorialBubble");
    if (game->data.level == 2) LoadTutorialBubble(level2TutorialBubble, "_TutorialBubble/level2TutorialBubble");
}

void TutorialView::ViewChanged(View view, bool animate) {
    DestroyBubbles();
    // The limit matches the keys of levelTexts, 1 to 5.
    if (view == View::Level && game->data.level < 6) {
        Visible(!game->currentLevel().isTournament(), animate);
    } else {
        Visible(false, animate);
    }
}

void TutorialView::Step(const Steps& /*steps*/) { NextText(); }

// `current` points into the chains that levelTexts owns, so the map must keep its entries while a
// line is up. At the end of a chain the last line stays as it is, with no new fade.
void TutorialView::NextText() {
    if (current == nullptr) {
        const auto it = levelTexts.find(game->data.level);
        if (it == levelTexts.end()) return;
        current = it->second.get();
    } else if (current->next) {
        current = current->next.get();
    } else {
        return;
    }
    AnimateTextIn(0.35f);
}

void TutorialView::AnimateTextIn(float delay) {
    // One arm is a temporary, so the whole expression makes a copy, which the reference keeps
    // alive to the end of the function.
    const std::string& line = current != nullptr ? current->text : std::string();
    if (tutorialText != nullptr) tutorialText->text = line;
    if (shadow_ != nullptr) shadow_->text = line;
    // Stopped first, or two routines would write the same position and colour. When the new one
    // ends it empties the handle, and Update takes over the text.
    StopRoutine(animation);
    animation = AnimationExtensions::Animate(
        *this, [this](float t) { SetText(REST_Y * std::clamp(t, 0.0f, 1.0f), t); }, 0.0f, 1.0f, 0.75f, delay,
        Easing::Circular::Out, [this]() { animation = {}; });
}

void TutorialView::SetText(float y, float alpha) {
    if (tutorialText != nullptr) tutorialText->color.a = alpha;
    if (tutorialTextTransform != nullptr) tutorialTextTransform->anchoredPosition.y = y;
    if (shadow_ != nullptr) shadow_->color.a = alpha * 0.5f;
    if (shadowTransform_ != nullptr) shadowTransform_->anchoredPosition.y = y + shadowOffset_.y;
}

void TutorialView::Update() {
    if (animation.IsRunning()) {
        // Held at zero during the fade so that the bob starts from sin 0, at REST_Y, just where
        // the fade leaves the text.
        jump = 0.0f;
    } else {
        // The absolute sine bounces the text between 100 and 105; at 3 radians a second one bounce
        // takes about 1.05 seconds.
        SetText(REST_Y + BOB * std::abs(std::sin(jump)), 1.0f);
        jump += 3.0f * GetTime().frameTime;
    }
    // Moves, undos and shuffles all change the playback; the hands follow the board.
    if (!bubbles_.empty() && game->currentLevel().playback.size() != aimedAt_) AimBubbles();
    gestureTime_ += GetTime().frameTime;
    for (Bubble& bubble : bubbles_) bubble.gesture.Pose(gestureTime_);
}

void TutorialView::LateUpdate() {
    // Bubbles point at the board, which lies about the world's origin; the
    // camera may still be on its way there.
    const platform::Camera* camera = platform::Camera::Main(GetScene());
    const auto* canvas = tutorialTextTransform != nullptr ? tutorialTextTransform->GetCanvas() : nullptr;
    if (camera == nullptr || canvas == nullptr) return;
    const glm::vec2 screen = GetInput().ScreenSize();
    // From pixels to canvas units about the screen's middle: with a scale factor of 2, a point 100
    // pixels right of the middle comes to 50.
    const glm::vec2 centre = (camera->WorldToScreenPoint(glm::vec3(0.0f)) - screen * 0.5f) / canvas->ScaleFactor();
    for (Bubble& bubble : bubbles_) {
        if (SceneObject* object = bubble.object.Get()) {
            if (auto* rect = object->GetComponent<RectTransform>()) rect->anchoredPosition = centre + bubble.offset;
        }
    }
}

void TutorialView::LoadTutorialBubble(SceneObject*& bubble, std::string_view resource) {
    if (bubble != nullptr) return;
    bubble = game->services.layouts->Instantiate(resource, GetScene(), &Object());
    if (bubble == nullptr) return;
    const auto* rect = bubble->GetComponent<RectTransform>();
    // Keeps the address of the caller's pointer, so that DestroyBubbles can clear it, and the
    // layout's position as a fixed offset, so that LateUpdate sets the place anew each frame and
    // adds nothing up.
    bubbles_.push_back(Bubble{&bubble, bubble->GetHandle(), rect != nullptr ? rect->anchoredPosition : glm::vec2(0.0f),
                              TutorialGesture(*bubble)});
    gestureTime_ = 0.0f;
    AimBubbles();
}

void TutorialView::AimBubbles() {
    const Level& level = game->currentLevel();
    // Stored even if no hand turns; otherwise Update would work out the hint again every frame.
    aimedAt_ = level.playback.size();
    const Direction direction = SwipeHintView::HintDirection(*game);
    for (Bubble& bubble : bubbles_) {
        // A hand already aimed right keeps its swipe running instead of jumping back to the press.
        if (bubble.gesture.Aimed() == direction) continue;
        bubble.gesture.Aim(direction);
        gestureTime_ = 0.0f;
        bubble.gesture.Pose(gestureTime_);
    }
}

void TutorialView::DestroyBubbles() {
    for (Bubble& bubble : bubbles_) {
        // The object may be gone already, but the field is cleared either way so that the next
        // load builds a new bubble.
        if (SceneObject* object = bubble.object.Get()) GetScene().Destroy(*object);
        *bubble.field = nullptr;
    }
    bubbles_.clear();
}

}  // namespace quillmere
