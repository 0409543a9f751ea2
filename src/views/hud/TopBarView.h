#pragma once

#include <glm/vec3.hpp>

#include "board/Tile.h"
#include "game/BaseView.h"
#include "game/ViewInterfaces.h"
#include "platform/scene/Handle.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

namespace platform {
class Button;
class RectTransform;
class UiImage;
class UiText;
}  // namespace platform

// The bar across the top of the screen: on the board the level's star and
// number, its score and the next tile turning in its slot; in the menu the
// player's avatar and name; always the coin counter and the settings cog.
// Its elements are the canvas layout's, under "TopBar".
class TopBarView final : public BaseView, public ITopBarView {
public:
    // World objects of the bar stand this far in front of the camera, nearer
    // than the canvas plane so that they draw over the bar.
    static constexpr float DEPTH = 1.5f;
    static constexpr float NEXT_SCALE = 1.15f;
    static constexpr float NEXT_POP = 7.5f;  // the pop starts at this many times the scale
    static constexpr float NEXT_TURN = 20.0f;  // degrees per second
    static constexpr std::size_t NAME_LENGTH = 24;  // characters of the player's name shown

    platform::SceneObject* topBar = nullptr;
    platform::SceneObject* levelScore = nullptr;
    platform::UiText* levelScoreText = nullptr;
    platform::SceneObject* levelStar = nullptr;
    platform::UiText* levelNumber = nullptr;
    platform::SceneObject* player = nullptr;
    platform::Button* playerButton = nullptr;
    platform::UiText* playerName = nullptr;
    platform::UiImage* avatar = nullptr;
    platform::SceneObject* coins = nullptr;
    platform::Button* coinsButton = nullptr;
    platform::UiText* coinsNumber = nullptr;
    platform::SceneObject* next = nullptr;
    platform::RectTransform* nextPosition = nullptr;
    platform::Button* settingsButton = nullptr;

    platform::SceneObject* nextObject = nullptr;
    Tile previouslyLoadedNext = Tile::Empty;
    platform::RoutineHandle nextObjectAnimation;
    int loadedAvatar = -1;

    void Create() override;
    void ViewChanged(View view, bool animate) override;
    // A full-screen overlay that is not a view (the house advert) hides the
    // next tile's model, which would show through it, while it stands.
    void CoverNextTile(bool covered) override;
    void DataUpdated(const GameData& data) override;
    void Step(const Steps& steps) override;

    void UpdateCoinsNumber();
    void SpoofCoinsNumber(int coinsShown);
    void IncrementCoinsNumber(int increment) override;
    void AnimateScore(int newScore);
    void LoadNextObject(Tile tile) override;
    glm::vec3 GetCoinsPosition() const override;

    int ShownCoins() const { return shownCoins_; }
    int ShownScore() const { return shownScore_; }

protected:
    void LateUpdate() override;

private:
    void ShowNextSlot();
    bool nextCovered_ = false;
    void ShowCoins(int value);
    void Pop(platform::SceneObject& element, platform::RoutineHandle& running);
    void PlaceNextObject();
    void OpenFromBar(View view, bool change);

    platform::Handle<platform::SceneObject> nextHandle_;
    platform::RectTransform* coinsTarget_ = nullptr;  // where flying coins land
    int shownCoins_ = 0;
    int shownScore_ = 0;
    float nextScale_ = NEXT_SCALE;  // the next tile's scale this frame (it pops)
    platform::RoutineHandle scorePop_;
    platform::RoutineHandle coinsPop_;
};

}  // namespace quillmere
