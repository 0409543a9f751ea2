#pragma once

#include <deque>
#include <map>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "board/Booster.h"
#include "board/Level.h"
#include "board/Step.h"
#include "game/BaseView.h"
#include "game/ViewInterfaces.h"
#include "platform/resources/ObjectPool.h"
#include "platform/scene/Handle.h"
#include "views/board/ItemAnimation.h"
#include "views/board/LevelItem.h"

namespace quillmere {

namespace platform {
class ParticleSystem;
}

// The board of the current level in the 3D scene: the plate, one square per
// playable cell, the fences, and one item per occupied cell; the camera's
// place over it, the glows of specials about to go off, swipe detection, and
// the animation of every move's steps.
//
// World layout: the board lies in the plane z = 0 centred on the origin, x to
// the right and y up; its longer side is 5 units. Squares lie 0.5 behind the
// items, fences 0.25 behind, glows 0.25 in front. Cell (x, y) counts columns
// from the left and rows from the top.
//
// The board is never hidden by the view manager, only cleared: it is drawn
// while the level is open, also under pop-ups.
class LevelView final : public BaseView, public ILevelView {
public:
    // A move's step time, and the longer one of a move through a portal (s).
    static constexpr float STEP_TIME = 0.21f;
    static constexpr float PORTAL_STEP_TIME = 0.3045f;

    // What the tests look at: the board's squares, fences and items, the
    // running swipe detection and the animations under way.
    std::map<int, platform::Handle<platform::SceneObject>> tileSprites;
    std::unique_ptr<platform::ObjectPool> horizontalFences;
    std::unique_ptr<platform::ObjectPool> verticalFences;
    platform::RoutineHandle input;  // the running swipe detection
    std::map<int, LevelItemRef> items;
    std::deque<int> explosionsToAnimate;
    bool assetsLoaded = false;
    // Items with pending animations, in the order they first got one; each
    // runs its list first to last, one animation after another.
    struct PendingAnimations {
        LevelItemRef item;
        std::deque<ItemAnimation> animations;
    };
    std::vector<PendingAnimations> itemAnimations;

    // ---- View contract
    void Create() override;
    void ViewChanged(View view, bool animate) override;
    void Step(const Steps& steps) override;
    void ReloadAssets() override;
    void ClearAssets() override;
    void AnimateIn() override;
    void AnimateSteps(const Steps& steps) override;
    void UndoTakenTextAnimation(int undoCount, float delay) override;
    void AnimateItemsUndoOut(Action onComplete) override;
    void AnimateItemsUndoIn(Action onComplete) override;
    void AnimateShuffle(Action onComplete) override;
    bool IsAnimating() const override;
    void LoadAssets();

    // ---- Geometry
    const Level& level() const;
    // Every item's scale, by the board's longer side.
    float gemScale() const;
    static float GemScale(int width, int height);
    // The size of the board's box (centred on the origin), in world units.
    glm::vec2 bounds() const;
    glm::vec2 boundsMargin() const;
    glm::vec2 GetTileSize() const;
    glm::vec3 GetTilePosition(int x, int y) const;
    glm::vec3 GetTilePosition(int index) const;
    // The cell under a screen point (whatever it holds), or −1 off the board.
    int TappedTileIndex(glm::vec2 screenPosition) const;
    // A turtle's rotation when it walks `direction`.
    static glm::quat Facing(Direction direction);
    std::vector<int> BombShape(int index) const;
    std::vector<int> DynamiteShape(int index, bool horizontal) const;

    // ---- For the booster screens
    void ShowBoosterHighlights(Booster booster);
    void ShowSmokeEffect(int index);

    // The sounds of a move's steps (the tests hear them one by one).
    void PlayStepAudioEvents(const Steps& steps);

protected:
    void Update() override;
    void LateUpdate() override;

private:
    // The width of a split's gap, in cell steps.
    static constexpr float splitSpace = 0.2f;
    static constexpr glm::vec3 cameraPosition{0.0f, 3.0f, -20.0f};
    static constexpr float cameraRotation = 4.0f;  // degrees of pitch about x
    static constexpr glm::vec3 cameraPositionTournament{0.0f, 4.0f, -20.0f};
    static constexpr float cameraRotationTournament = 5.0f;

    // ---- Loading and clearing
    void LoadTiles();
    void ClearTiles();
    void UpdateTileAlphas();
    void LoadFences();
    void ClearFences();
    void LoadItems();
    LevelItemRef LoadItem(const TileData& cell, int index);
    void SetInitialRotation(int index, const TileData& cell, platform::SceneObject& object);
    void ClearItems();
    void ReloadItems();
    void ResetItemTransforms();

    // ---- Highlights and effects of the board
    void ShowTileHighlights(int index);
    void RotateItemsOnBoard();
    void AnimateExplosionsOneAtATime();

    // ---- Swipes
    void DetectInput(bool enabled);
    bool CanDetectInput();

    // ---- Step animation
    const Steps& ApplyStepsToItems(const Steps& steps, float stepTime);
    void AnimateStep(const quillmere::Step& step, const LevelItemRef& item, float time);
    void StartStepAnimation(const LevelItemRef& item, ItemAnimation animation);
    void RunLevelItemAnimations();
    void ApplyStepAnimationsIfStillRunning();
    void FinishItemAnimation(const LevelItemRef& item);
    void ApplyStepAnimation(const quillmere::Step& step, const LevelItemRef& item);
    ItemAnimation AnimateMovement(const quillmere::Step& step, float time) const;
    ItemAnimation AnimateTurtle(const quillmere::Step& step, float time, float delay) const;
    ItemAnimation AnimateRemove(const quillmere::Step& step, float time, float delay) const;
    ItemAnimation AnimateAdded(const quillmere::Step& step, float time, float delay) const;
    ItemAnimation AnimateBumb(float time, float delay) const;
    // Advances one animation of `item` by a frame; false once it has ended.
    bool AdvanceAnimation(ItemAnimation& animation, const LevelItemRef& item, float frameTime);

    // ---- Effects of the steps
    void DisplayTileData(const TileData& tile, platform::SceneObject& gemObject);
    void AnimateLockOpen(platform::SceneObject& lockObject, Action onComplete);
    void AnimateBombExplosion(int index);
    void AnimateDynamiteExplosion(int index, bool horizontal);
    void IceBreakingAnimation(float delay, platform::SceneObject& target);
    void ScoreAddedAnimation(int score, glm::vec3 position, float delay);
    void FewMoreToGoAnimation(int howMany, float delay);
    void RefreshItems();

    // A pooled world text rising from `from` to `to` while it fades in and out:
    // white with a dark edge, or `dark` (messages over the pale cells) the reverse.
    void FloatingText(const std::string& text, glm::vec3 from, glm::vec3 to, float seconds, float delay,
                      float (*ease)(float), float (*opacity)(float), bool dark = false);
    void ItemToCell(LevelItem& item, int index);
    // Every animation of the list advanced at once until it ends.
    void RunToTheEnd(PendingAnimations& pending);
    // Every item's holder scaled together (the undo's shrink and growth).
    void ScaleItems(float from, float to, float seconds, float (*ease)(float), Action onComplete);
    void EmitAt(platform::ParticleSystem* effect, glm::vec3 position, int count);
    void PlayAt(platform::ParticleSystem* effect, glm::vec3 position);
    void FollowFlight(const LevelItemRef& item);
    platform::ParticleSystem* LoadEffect(const char* resource);

    platform::Handle<platform::SceneObject> background;
    // One of each effect, moved to wherever it is needed (null when the
    // resource is missing).
    platform::ParticleSystem* collectedGlow = nullptr;
    platform::ParticleSystem* collectedSparkle = nullptr;
    platform::ParticleSystem* explosion = nullptr;
    platform::ParticleSystem* smoke = nullptr;
    platform::ParticleSystem* portalBurst = nullptr;
    std::unique_ptr<platform::ObjectPool> scoreAdded;  // score pop-ups and the board's texts
    std::unique_ptr<platform::ObjectPool> iceBreaking;  // ice pieces
    std::unique_ptr<platform::ObjectPool> tileGlows;  // the glows under goal gems
    platform::RoutineHandle shuffleAnimation;
    platform::RoutineHandle stepSoundsDelay;
    Steps previousStep;
    platform::RoutineHandle undoAnimation_;
    // Holders of items in their collect flight; the board animates while any flies.
    std::vector<platform::Handle<platform::SceneObject>> flights_;
    // Goal counts whose gem's landing says "N MORE TO GO!" (a move's last gem
    // of that goal), until that gem's flight starts.
    std::vector<std::pair<Tile, int>> announcements_;
};

}  // namespace quillmere
