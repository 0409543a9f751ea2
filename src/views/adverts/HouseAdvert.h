#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include <glm/vec2.hpp>

#include "online/OnlineServices.h"
#include "online/RewardedAd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Routine.h"

namespace quillmere {

class Game;

namespace platform {
class Image;
class RectTransform;
class SceneObject;
class UiImage;
class UiText;
}  // namespace platform

// Our own full-screen advert for the game, played over everything, with
// the game's own models: three gems slide together and squash into the next
// gem, then an egg shakes and a dragon hatches, under the game's name and
// over a call to play, while a countdown runs. When it has run out the player
// collects the reward ("AdvertClose"); an advert of the skippable placement
// can also be skipped ("AdvertSkip") after SKIP_AFTER seconds, one of the
// other placement cannot be closed before its end. It reports once how it
// ended and then removes itself.
class HouseAdvert final : public platform::Component {
public:
    static constexpr float SECONDS = 10.0f;  // the advert's length
    static constexpr float SKIP_AFTER = 3.0f;  // when the skippable one can be skipped

    using Finished = std::function<void(RewardedAd::ShowCompletionState state)>;

    // Loads "_Views/HouseAdvert" as the last element of the canvas (above
    // every view and the spinner) and plays it; null when there is no canvas.
    static HouseAdvert* Show(Game& game, bool allowSkip, Finished finished);

    bool allowSkip = false;
    float elapsed = 0.0f;
    bool CanBeSkipped() const { return allowSkip && elapsed >= SKIP_AFTER; }

    // The models standing on the layout's places "GemA" … "Dragon" (null
    // while one is not shown): the places move and scale, the models follow.
    struct Actor {
        platform::RectTransform* place = nullptr;
        platform::SceneObject* model = nullptr;
        platform::Handle<platform::SceneObject> handle;  // the model's, to know it is still there
        glm::vec3 centre{0.0f};  // of the model's shape, in its own space
        float size = 1.0f;  // the larger of its height and width
    };
    const Actor* ActorOn(std::string_view place) const;

    static constexpr float MODEL_DEPTH = 2.0f;  // world units in front of the camera: over the interface

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Find();
    void End(RewardedAd::ShowCompletionState state);
    platform::Routine Play();
    platform::Routine SquashGems(int gem);
    platform::Routine HatchEgg();
    void Cast(Actor& actor, const std::string& resource);
    void Dismiss(Actor& actor);
    platform::Routine Tween(platform::RectTransform* element, glm::vec2 fromPosition, glm::vec2 toPosition,
                            float fromScale, float toScale, float seconds, float (*ease)(float));

    Finished finished_;
    Game* game_ = nullptr;
    std::string gemModels_[3];
    Actor actors_[6];  // the three gems, the squashed one, the egg, the dragon
    bool ended_ = false;
    platform::UiText* countdown_ = nullptr;
    platform::UiText* caption_ = nullptr;
    platform::SceneObject* skip_ = nullptr;
    platform::SceneObject* close_ = nullptr;
    platform::RectTransform* gems_[3] = {nullptr, nullptr, nullptr};
    platform::RectTransform* squashed_ = nullptr;
    platform::RectTransform* egg_ = nullptr;
    platform::RectTransform* dragon_ = nullptr;
};

// The rewarded adverts of the desktop game: the house advert, always ready.
class HouseAdvertService final : public RewardedAdService {
public:
    explicit HouseAdvertService(Game& game) : game_(game) {}
    void Initialize(const std::string& gameId, bool testMode, InitializationListener listener) override;
    // Fails at once (not rewarded) before the service is initialised and
    // while an advert is showing.
    void Show(bool allowSkip, std::function<void(bool rewarded)> onComplete) override;
    bool Showing() const { return showing_; }

private:
    Game& game_;
    bool initialized_ = false;
    bool showing_ = false;
};

}  // namespace quillmere
