#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/BaseView.h"
#include "game/ViewInterfaces.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

namespace platform {
class Button;
struct Image;
class ParticleSystem;
class UiImage;
class UiText;
}  // namespace platform

// The celebration of a completed level: the dragons fly up, the level
// number, the score counting up, the collected gems in two rows, confetti
// and the button back to the menu.
class LevelCompletedView final : public BaseView, public ILevelCompletedView {
public:
    platform::UiImage* levelCompletedColor = nullptr;  // the view's own background
    platform::UiImage* glow = nullptr;  // "LevelCompletedGlow"
    platform::UiText* level = nullptr;  // "LevelCompletedText"
    platform::UiText* score = nullptr;  // "LevelCompletedScore"
    platform::Button* button = nullptr;  // "LevelCompletedButton" in "SafeArea"
    platform::SceneObject* gemsCollected = nullptr;  // the first row
    platform::SceneObject* gemsCollectedSecondRow = nullptr;  // gems from the ninth on
    // One gem entry as the layout draws it, detached from the view and hidden.
    platform::SceneObject* gemCollected = nullptr;
    platform::ParticleSystem* confettis = nullptr;  // also played by the menu when no level is left
    platform::ParticleSystem* sparkle = nullptr;

    // Gems from this index on go into the second row.
    static constexpr int GEMS_IN_FIRST_ROW = 8;

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void Show(int levelNumber, const std::vector<int>& gems, float delay) override;

    // "Score " and the counter's value rounded to a whole number, halves to the even one.
    static std::string ScoreText(float value);
    // An entry's text: gem `gem`'s inline sprite over its count.
    static std::string GemText(int gem, int count);
    // The gem entries now shown, in gem order.
    const std::vector<platform::SceneObject*>& GemEntries() const { return gemEntries_; }

    // The glow's picture when the layout gives it none: soft rays from the middle.
    static std::shared_ptr<const platform::Image> Rays();

private:
    void BackToMenu();
    void ClearGemEntries();

    platform::RoutineHandle glowTurn_;
    std::vector<platform::SceneObject*> gemEntries_;
};

}  // namespace quillmere
