#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "game/BaseView.h"
#include "platform/scene/Handle.h"
#include "platform/scene/RoutineHandle.h"
#include "views/hud/LevelTutorialText.h"
#include "views/hud/TutorialGesture.h"

namespace quillmere {

namespace platform {
class RectTransform;
class UiText;
}  // namespace platform

// A line of guidance in the first five levels, fading in and then bobbing
// gently under the board (the eggs fill the space above it), with a hand
// that shows the swipe over the board in levels 1 and 2.
class TutorialView final : public BaseView {
public:
    static constexpr float REST_Y = 100.0f;  // canvas units the text rises to
    static constexpr float BOB = 5.0f;  // canvas units of its bounce

    platform::UiText* tutorialText = nullptr;
    platform::RectTransform* tutorialTextTransform = nullptr;
    platform::SceneObject* level1TutorialBubble = nullptr;
    platform::SceneObject* level2TutorialBubble = nullptr;
    float jump = 0.0f;
    platform::RoutineHandle animation;
    const LevelTutorialText* current = nullptr;
    std::map<int, std::unique_ptr<LevelTutorialText>> levelTexts;

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void ViewChanged(View view, bool animate) override;
    void Step(const Steps& steps) override;

    void NextText();
    void AnimateTextIn(float delay);
    // Makes the bubble of `resource` under the view unless `bubble` exists already.
    void LoadTutorialBubble(platform::SceneObject*& bubble, std::string_view resource);

protected:
    void Update() override;
    void LateUpdate() override;

private:
    struct Bubble {
        platform::SceneObject** field;  // level1TutorialBubble or level2TutorialBubble
        platform::Handle<platform::SceneObject> object;
        glm::vec2 offset{0.0f};  // from the board's centre on the screen, canvas units
        TutorialGesture gesture;
    };

    void DestroyBubbles();
    // Points the hands at the swipe the hint arrow shows on the board as it stands.
    void AimBubbles();
    void SetText(float y, float alpha);

    platform::UiText* shadow_ = nullptr;  // "TutorialTextShadow": a light edge under the dark text
    platform::RectTransform* shadowTransform_ = nullptr;
    glm::vec2 shadowOffset_{0.0f};
    std::vector<Bubble> bubbles_;
    float gestureTime_ = 0.0f;
    std::size_t aimedAt_ = 0;  // the playback length the hands were aimed for
};

}  // namespace quillmere
