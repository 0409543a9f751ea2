/*
 * Plays the celebration after a level as a set of timed animations, all counted from the delay
 * passed to Show. Create finds the layout's parts, keeps one gem entry as a template and loads the
 * particle effects. Show fills in the texts, starts the animations and clones the template once
 * per gem. The board is cleared only when the background has become opaque. BackToMenu ends the
 * effects, removes the gem entries and changes to the menu.
 */
#include "views/results/LevelCompletedView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "animation/ShapeCurve.h"
#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "platform/render/Image.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/goals/GoalsView.h"

namespace quillmere {
namespace {

using platform::SceneObject;

// Gives null when the resource cannot be made, so the callers check before they play or stop an
// effect.
platform::ParticleSystem* Effect(Game& game, const char* resource) {
    SceneObject* object = game.InstantiateResource(resource);
    if (object == nullptr) return nullptr;
    // Just in front of the camera, so it falls over the whole screen.
    object->localPosition = {0.0f, 3.0f, -17.5f};
    return object->GetComponentInChildren<platform::ParticleSystem>(true);
}

void SetScale(SceneObject* object, float s) {
    if (object != nullptr) object->localScale = glm::vec3(s);
}

}  // namespace

std::shared_ptr<const platform::Image> LevelCompletedView::Rays() {
    // Built on the first call and shared from then on; the pixel loop runs once per program run.
    static const std::shared_ptr<const platform::Image> rays = [] {
        constexpr int SIDE = 256;
        constexpr int RAYS = 14;
        auto image = std::make_shared<platform::Image>();
        image->name = "LevelCompletedRays";
        image->width = image->height = SIDE;
        image->rgba.resize(static_cast<std::size_t>(SIDE) * SIDE * 4);
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                // Maps pixel centres to the range -1 to 1: column 0 gives about -0.996 and column
                // 255 about 0.996, so the picture is symmetric about its middle.
                const float u = (static_cast<float>(x) + 0.5f) / SIDE * 2.0f - 1.0f;
                const float v = (static_cast<float>(y) + 0.5f) / SIDE * 2.0f - 1.0f;
                const float r = std::hypot(u, v);
                // Soft-edged rays over a round glow, both fading out towards the rim.
                const float ray = 0.5f + 0.5f * std::cos(std::atan2(v, u) * RAYS);
                // Sharpens the cosine wave into beams: 0.35 and below gives 0, 0.75 and above
                // gives 1, with a soft edge between. The cosine of 14 times the angle has 14
                // peaks, hence 14 rays.
                const float beam = std::clamp((ray - 0.35f) * 2.5f, 0.0f, 1.0f);
                // Reaches 0 at radius 1, so the corners, about 1.41 from the middle, are fully
                // transparent and no square outline shows.
                const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
                const float alpha =
                    std::clamp(fade * fade * (0.35f + 0.65f * beam) + 0.5f * std::pow(fade, 6.0f), 0.0f, 1.0f);
                std::uint8_t* p = &image->rgba[(static_cast<std::size_t>(y) * SIDE + static_cast<std::size_t>(x)) * 4];
                p[0] = p[1] = p[2] = 255;
                // At half radius a beam has alpha 0.25 + 0.008, stored as 66, and a gap between
                // beams about 0.095, stored as 24. The shape is in the alpha alone; the colour is
                // white throughout.
                p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
            }
        }
        return image;
    }();
    return rays;
}

std::string LevelCompletedView::ScoreText(float value) {
    // The default rounding mode takes halves to the even neighbour.
    return "Score " + std::to_string(static_cast<long long>(std::nearbyint(value)));
}

// Gem sprites start at 5 in the sheet: gem 0 with a count of 3 gives "<sprite=5>", a line break
// and "3".
std::string LevelCompletedView::GemText(int gem, int count) {
    return "<sprite=" + std::to_string(gem + 5) + ">\n" + std::to_string(count);
}

void LevelCompletedView::Create() {
    levelCompletedColor = Object().GetComponent<platform::UiImage>();
    glow = FindRecursive<platform::UiImage>("LevelCompletedGlow");
    // A picture set in the layout wins over the drawn one.
    if (glow != nullptr && !glow->sprite) glow->sprite = Rays();
    level = FindRecursive<platform::UiText>("LevelCompletedText");
    score = FindRecursive<platform::UiText>("LevelCompletedScore");
    if (SceneObject* safeArea = FindRecursive("SafeArea")) {
        if (SceneObject* found = FindRecursive(*safeArea, "LevelCompletedButton"))
            button = found->GetComponent<platform::Button>();
    }
    gemsCollected = FindRecursive("GemsCollected");
    gemsCollectedSecondRow = FindRecursive("GemsCollectedSecondRow");
    platform::Scene& scene = GetScene();
    if (SceneObject* entry = gemsCollected != nullptr ? FindRecursive(*gemsCollected, "GemCollected") : nullptr) {
        // Cloned without a parent before the rows are emptied below; left in its row, the template
        // would be destroyed with the other sample entries.
        gemCollected = &scene.Clone(*entry, nullptr);
        gemCollected->SetActive(false);
    }
    for (SceneObject* row : {gemsCollected, gemsCollectedSecondRow}) {
        if (row == nullptr) continue;
        for (SceneObject* child : row->Children()) scene.Destroy(*child);
    }
    confettis = Effect(*game, "_Effects/Confettis");
    sparkle = Effect(*game, "_Effects/Sparkle");
}

void LevelCompletedView::Visible(bool visible, bool /*animate*/) {
    // Show builds the screen; hiding stops whatever it is still doing.
    if (visible) return;
    // Also ends delays that have not fired yet, so no sound or confetti starts after the screen
    // has gone.
    StopAllRoutines();
    Object().SetActive(false);
}

// Can run again on the same view for a later level, so it first undoes what an earlier run left:
// the button's listener, the turning of the glow and the old gem entries.
void LevelCompletedView::Show(int levelNumber, const std::vector<int>& gems, float delay) {
    using Ext = AnimationExtensions;
    if (button != nullptr) {
        // Without this each Show would add one more listener, and a single press would run
        // BackToMenu several times.
        button->RemoveAllListeners();
        button->AddListener([this]() { BackToMenu(); });
    }
    if (level != nullptr) level->text = "LEVEL " + std::to_string(levelNumber) + "\nCOMPLETED!";
    Object().SetActive(true);

    if (auto* goals = game->ViewAs<GoalsView>(View::Goals)) goals->AnimateLevelCompletedDragons(delay);

    if (levelCompletedColor != nullptr) {
        // Starts at delay + 0.1 and takes 0.9 seconds, so the closing step runs at about delay +
        // 1.0.
        Ext::Animate(
            // Opaque at the end: nothing of the bar or the board shows through.
            *this, [this](float a) { levelCompletedColor->color.a = a; }, 0.0f, 1.0f, 0.9f, delay + 0.1f,
            Easing::Circular::Out,
            [this]() {
                // The screen is covered now: the board and the bars can go.
                if (auto* goals = game->ViewAs<GoalsView>(View::Goals)) goals->ShowGoalProgressBars(false);
                if (auto* board = game->ViewAs<ILevelView>(View::Level)) board->ClearAssets();
            });
    }
    if (level != nullptr) {
        SceneObject* text = &level->Object();
        Ext::Animate(
            *this, [text](float s) { SetScale(text, s); }, 0.0f, 1.0f, 0.5f, delay + 0.25f, Easing::Bounce::Out);
    }
    if (glow != nullptr) {
        // The glow flares to full strength halfway along the curve, then settles at 0.45 and stays
        // there.
        const ShapeCurve curve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.45f}});
        Ext::Animate(
            *this, [this, curve](float t) { glow->color.a = curve.Evaluate(t); }, 0.0f, 1.0f, 2.0f, delay,
            Easing::Circular::Out);
        SceneObject* turning = &glow->Object();
        // An earlier loop must end first, or two loops would set the same rotation against each
        // other.
        StopRoutine(glowTurn_);
        // One turn in 15 seconds, or 24 degrees a second; 360 and 0 are the same position, so the
        // loop shows no jump.
        glowTurn_ = Ext::AnimateLoop(
            *this,
            [turning](float degrees) {
                turning->localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
            },
            0.0f, 360.0f, 15.0f);
    }
    if (score != nullptr) {
        SceneObject* text = &score->Object();
        Ext::Animate(
            *this, [text](float s) { SetScale(text, s); }, 0.0f, 1.0f, 0.25f, delay + 0.75f, Easing::Circular::Out);
        // Counts from delay + 0.5 to delay + 2.75. The text starts to grow only at delay + 0.75,
        // when the counter is already moving.
        Ext::Animate(
            *this, [this](float value) { score->text = ScoreText(value); }, 0.0f,
            static_cast<float>(game->currentLevel().score), 2.25f, delay + 0.5f, Easing::Circular::Out);
    }
    if (button != nullptr) {
        SceneObject* pill = &button->Object();
        Ext::Animate(
            *this, [pill](float s) { SetScale(pill, s); }, 0.0f, 1.0f, 0.5f, delay + 2.0f, Easing::Bounce::Out);
    }

    // These delays match the animations above: the counter sound starts with the count at 0.5 and
    // the pop sound with the button at 2.0. Change them together.
    Ext::Delay(*this, delay + 0.5f, [this]() { game->Play(AudioEvents::SCORE_COUNTER); });
    Ext::Delay(*this, delay + 0.75f, [this]() {
        if (confettis != nullptr) confettis->Play();
    });
    Ext::Delay(*this, delay + 1.5f, [this]() {
        if (sparkle != nullptr) sparkle->Play();
    });
    Ext::Delay(*this, delay + 2.0f, [this]() { game->Play(AudioEvents::AWESOME_BUTTON_POP); });

    ClearGemEntries();
    if (gemCollected == nullptr) return;
    // Grows past full size to 1.25 at three quarters of the curve, then falls back to 1.
    const ShapeCurve pop({{0.0f, 0.0f}, {0.75f, 1.25f}, {1.0f, 1.0f}});
    const int count = static_cast<int>(gems.size());
    for (int i = 0; i < count; ++i) {
        const bool first = i < GEMS_IN_FIRST_ROW;
        SceneObject* row = first ? gemsCollected : gemsCollectedSecondRow;
        if (row == nullptr) continue;
        SceneObject& entry = GetScene().Clone(*gemCollected, row);
        entry.SetActive(true);
        if (auto* text = entry.GetComponentInChildren<platform::UiText>())
            text->text = GemText(i, gems[static_cast<std::size_t>(i)]);
        // Side by side, the row centred on its middle.
        const int inRow = first ? std::min(count, GEMS_IN_FIRST_ROW) : count - GEMS_IN_FIRST_ROW;
        const int place = first ? i : i - GEMS_IN_FIRST_ROW;
        if (auto* rect = entry.GetComponent<platform::RectTransform>()) {
            rect->anchoredPosition.x =
                (static_cast<float>(place) - static_cast<float>(inRow - 1) * 0.5f) * rect->sizeDelta.x;
        }
        SceneObject* popping = &entry;
        // Each gem starts 0.1 seconds after the one before: gem 0 at delay + 1.25, gem 10 at delay
        // + 2.25.
        Ext::Animate(
            *this, [popping, pop](float t) { SetScale(popping, pop.Evaluate(t)); }, 0.0f, 1.0f, 0.25f,
            delay + 1.25f + 0.1f * static_cast<float>(i), Easing::Circular::Out);
        gemEntries_.push_back(&entry);
    }
}

void LevelCompletedView::ClearGemEntries() {
    for (SceneObject* entry : gemEntries_) GetScene().Destroy(*entry);
    // The list must be emptied along with the destroying, or the next call would destroy the same
    // entries again.
    gemEntries_.clear();
}

// The menu is made current and the views are updated before its progress bar is animated, so the
// bar moves on a menu that is showing current data.
void LevelCompletedView::BackToMenu() {
    if (confettis != nullptr) confettis->Stop();
    if (sparkle != nullptr) sparkle->Stop();
    StopRoutine(glowTurn_);
    ClearGemEntries();
    if (auto* goals = game->ViewAs<GoalsView>(View::Goals)) goals->AnimateDragonsToEggPositions();
    game->views->Change(View::Menu, true);
    game->UpdateViews();
    if (auto* menu = game->ViewAs<IMenuScreen>(View::Menu)) menu->AnimateGameProgressBar();
    game->Play(AudioEvents::AWESOME_BUTTON_PRESSED);
}

}  // namespace quillmere
