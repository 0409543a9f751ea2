/*
 * Plays a built-in advert over the canvas and reports once how it ended. The service guards
 * against a second advert and turns the end state into a reward; the advert runs a scripted scene
 * as a routine beside a countdown that controls the skip and close buttons. The script moves flat
 * interface places, and late in each frame the 3D models are put on them, so animation touches
 * only the places. Both buttons lead to End, which removes the models, uncovers the top bar,
 * destroys the advert and then calls back.
 */
#include "views/adverts/HouseAdvert.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "animation/Easing.h"
#include "game/AssetPools.h"
#include "game/Game.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "progress/Dragons.h"
#include "views/widgets/InterfacePoint.h"
#include "views/widgets/ModelBounds.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

using platform::RectTransform;
using platform::SceneObject;
using State = RewardedAd::ShowCompletionState;

namespace {

SceneObject* Named(SceneObject& root, std::string_view name) { return BaseView::FindRecursive(root, name); }

// Null covers both a missing object and one without the component, so callers need a single check.
template <class T>
T* Named(SceneObject& root, std::string_view name) {
    SceneObject* found = Named(root, name);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

}  // namespace

// Returns null, without ever calling `finished`, when the canvas or the layout is missing; the
// caller must report that case itself.
HouseAdvert* HouseAdvert::Show(Game& game, bool allowSkip, Finished finished) {
    platform::Scene& scene = game.GetScene();
    SceneObject* canvas = scene.Find("Canvas");
    if (canvas == nullptr) return nullptr;
    SceneObject* root = game.services.layouts->Instantiate("_Views/HouseAdvert", scene, canvas);
    if (root == nullptr) return nullptr;
    root->SetAsLastSibling();
    HouseAdvert& advert = root->AddComponent<HouseAdvert>();
    advert.allowSkip = allowSkip;
    advert.finished_ = std::move(finished);
    advert.game_ = &game;
    // The places and the gem models must be filled in before Play starts, as its steps use both.
    advert.Find();
    const Tile gems[] = {Tile::Crystal, Tile::Tri, Tile::Quad};
    for (int i = 0; i < 3; ++i) advert.gemModels_[i] = AssetPools::TileResource(gems[i]);
    advert.StartRoutine(advert.Play());
    if (auto* bar = game.ViewAs<ITopBarView>(View::TopBar)) bar->CoverNextTile(true);
    return &advert;
}

void HouseAdvert::Find() {
    SceneObject& root = Object();
    countdown_ = Named<platform::UiText>(root, "AdvertCountdown");
    caption_ = Named<platform::UiText>(root, "AdvertCaption");
    skip_ = Named(root, "AdvertSkip");
    close_ = Named(root, "AdvertClose");
    // The order is a contract: SquashGems and HatchEgg reach the actors by number, 0 to 2 for the
    // gems, 3 for the squashed one, 4 for the egg and 5 for the dragon.
    const char* places[] = {"GemA", "GemB", "GemC", "Squashed", "Egg", "Dragon"};
    for (int i = 0; i < 6; ++i) actors_[i].place = Named<RectTransform>(root, places[i]);
    for (int i = 0; i < 3; ++i) gems_[i] = actors_[i].place;
    squashed_ = actors_[3].place;
    egg_ = actors_[4].place;
    dragon_ = actors_[5].place;
    if (skip_ != nullptr) {
        if (auto* button = skip_->GetComponent<platform::Button>())
            button->AddListener([this]() { End(State::Skipped); });
        // Both buttons start hidden; Update decides from the elapsed time which of them shows.
        skip_->SetActive(false);
    }
    if (close_ != nullptr) {
        if (auto* button = close_->GetComponent<platform::Button>())
            button->AddListener([this]() { End(State::Completed); });
        close_->SetActive(false);
    }
}

void HouseAdvert::Update() {
    if (ended_) return;
    elapsed += GetScene().GetTime().frameTime;
    const bool over = elapsed >= SECONDS;
    if (countdown_ != nullptr) {
        // Rounded up, so 4.2 s left reads "Reward in 5" and the count does not reach 0 before the
        // reward is earned.
        const int left = static_cast<int>(std::ceil(SECONDS - elapsed));
        countdown_->text = over ? "Reward earned" : "Reward in " + std::to_string(left);
    }
    if (skip_ != nullptr) skip_->SetActive(!over && CanBeSkipped());
    if (close_ != nullptr) close_->SetActive(over);
}

// A place that is known but holds no model gives null, just as an unknown name does.
const HouseAdvert::Actor* HouseAdvert::ActorOn(std::string_view place) const {
    for (const Actor& actor : actors_) {
        if (actor.place != nullptr && actor.place->Object().Name() == place)
            return actor.model != nullptr ? &actor : nullptr;
    }
    return nullptr;
}

// Replaces the actor's model, so the old one goes first even if the new one cannot be loaded.
void HouseAdvert::Cast(Actor& actor, const std::string& resource) {
    Dismiss(actor);
    if (game_ == nullptr || actor.place == nullptr) return;
    SceneObject* model = game_->InstantiateResource(resource);
    if (model == nullptr) return;
    actor.model = model;
    actor.handle = model->GetHandle();
    // Centred on its place and fitted there by the box around its meshes.
    if (const ModelBounds bounds = ModelBounds::Of(*model); !bounds.empty) {
        actor.centre = bounds.Centre();
        // The larger of width and height is what gets fitted to the place. The small floor keeps
        // LateUpdate from dividing by zero for a flat or tiny model.
        actor.size = std::max({bounds.Size().x, bounds.Size().y, 1e-4f});
    }
    model->SetActive(false);  // placed and shown late in the frame
}

// Works through the handle rather than the raw pointer, so it may be called again for an actor
// that is already empty.
void HouseAdvert::Dismiss(Actor& actor) {
    if (platform::SceneObject* model = actor.handle.Get()) GetScene().Destroy(*model);
    actor.model = nullptr;
    actor.handle = {};
}

void HouseAdvert::LateUpdate() {
    // After the tweens: each model stands on its place, as large as the place shows.
    for (Actor& actor : actors_) {
        actor.model = actor.handle.Get();
        if (actor.model == nullptr || actor.place == nullptr) continue;
        // A place that is inactive or shrunk almost to nothing hides its model, which is not
        // switched off with the interface by itself.
        const bool shown = actor.place->Object().ActiveInHierarchy() && actor.place->Object().localScale.x > 0.01f;
        actor.model->SetActive(shown);
        if (!shown) continue;
        // A place 200 units high at scale 0.5 asks for a model of 100 units, converted to world
        // size at that place.
        const float units = actor.place->LocalRect().size.y * actor.place->Object().localScale.x;
        const float scale = InterfacePoint::WorldSize(*actor.place, units) / actor.size;
        actor.model->localScale = glm::vec3(scale);
        // Moves the pivot so that the centre of the box lands on the place: with no rotation, a
        // centre 1 above the pivot at scale 0.5 puts the pivot 0.5 below.
        actor.model->SetPosition(InterfacePoint::World(*actor.place, MODEL_DEPTH) -
                                 actor.model->localRotation * (actor.centre * scale));
    }
}

// Covers an advert destroyed without End; after End the actors are empty and this does nothing.
void HouseAdvert::OnDestroy() {
    for (Actor& actor : actors_) Dismiss(actor);
}

void HouseAdvert::End(State state) {
    // A second press must not report twice or destroy the object again.
    if (ended_) return;
    ended_ = true;
    for (Actor& actor : actors_) Dismiss(actor);
    if (Game* game = GetScene().FindComponent<Game>()) {
        if (auto* bar = game->ViewAs<ITopBarView>(View::TopBar)) bar->CoverNextTile(false);
    }
    // The callback is moved out first because the member goes with the advert, and it is called
    // last so that it may start something new.
    Finished finished = std::move(finished_);
    GetScene().Destroy(Object());
    if (finished) finished(state);
}

// Moves and scales an element together, ending on the exact last step: from x -270 to 0 and scale
// 1 to 0.8, an eased value of 0.5 gives -135 and 0.9. A null element ends at once, so callers need
// no check.
platform::Routine HouseAdvert::Tween(RectTransform* element, glm::vec2 fromPosition, glm::vec2 toPosition,
                                     float fromScale, float toScale, float seconds, float (*ease)(float)) {
    if (element == nullptr) co_return;
    const platform::Time& time = co_await platform::CurrentTime();
    for (float t = 0.0f;; t += time.frameTime) {
        const float k = ease(std::min(1.0f, t / seconds));
        element->anchoredPosition = fromPosition + (toPosition - fromPosition) * k;
        element->Object().localScale = glm::vec3(fromScale + (toScale - fromScale) * k);
        if (t >= seconds) co_return;
        co_await platform::NextFrame();
    }
}

// Three gems of kind `gem` slide together and become one of the next kind.
platform::Routine HouseAdvert::SquashGems(int gem) {
    // The three gems start at x -270, 0 and 270.
    static constexpr float SPACING = 270.0f;
    for (int i = 0; i < 3; ++i) {
        if (gems_[i] == nullptr) continue;
        gems_[i]->Object().SetActive(true);
        gems_[i]->anchoredPosition = {SPACING * static_cast<float>(i - 1), 0.0f};
        gems_[i]->Object().localScale = glm::vec3(1.0f);
        Cast(actors_[i], gemModels_[gem]);
    }
    if (squashed_ != nullptr) {
        squashed_->Object().SetActive(false);
        // Uses the entry after `gem`, so `gem` may be 0 or 1 with three models; Play passes just
        // those.
        Cast(actors_[3], gemModels_[gem + 1]);
    }
    co_await platform::WaitSeconds(0.5f);
    // The swipe: the outer gems slide onto the middle one.
    StartRoutine(Tween(gems_[0], {-SPACING, 0.0f}, {0.0f, 0.0f}, 1.0f, 0.8f, 0.35f, Easing::Circular::In));
    // The first gem's tween runs alongside and only this one is awaited; equal durations make the
    // two arrive together.
    co_await Tween(gems_[2], {SPACING, 0.0f}, {0.0f, 0.0f}, 1.0f, 0.8f, 0.35f, Easing::Circular::In);
    for (RectTransform* g : gems_) {
        if (g != nullptr) g->Object().SetActive(false);
    }
    if (squashed_ != nullptr) squashed_->Object().SetActive(true);
    co_await Tween(squashed_, {0.0f, 0.0f}, {0.0f, 0.0f}, 0.3f, 1.0f, 0.5f, Easing::Bounce::Out);
    co_await platform::WaitSeconds(0.6f);
}

// The egg shakes, bursts and the dragon pops out.
platform::Routine HouseAdvert::HatchEgg() {
    if (egg_ == nullptr || dragon_ == nullptr) co_return;
    // The gem models are no longer needed once the egg takes the stage.
    for (Actor* gem : {&actors_[0], &actors_[1], &actors_[2], &actors_[3]}) Dismiss(*gem);
    if (const auto egg = Dragons::LoadEgg(Tile::Crystal)) Cast(actors_[4], *egg);
    if (const auto dragon = Dragons::LoadDragon(Tile::Crystal)) Cast(actors_[5], *dragon);
    egg_->Object().SetActive(true);
    dragon_->Object().SetActive(false);
    const glm::vec2 rest = egg_->anchoredPosition;
    co_await Tween(egg_, rest + glm::vec2(0.0f, -300.0f), rest, 0.6f, 1.0f, 0.5f, Easing::Bounce::Out);
    for (int shake = 0; shake < 20; ++shake) {
        // The swing alternates and grows by one each step: +4, -5, +6 and so on to -23, over about
        // 1.6 s.
        egg_->anchoredPosition.x = rest.x + (shake % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(4 + shake);
        co_await platform::WaitSeconds(0.08f);
    }
    // Undoes the last swing, which left the egg 23 to the left.
    egg_->anchoredPosition = rest;
    co_await Tween(egg_, rest, rest, 1.0f, 1.25f, 0.12f, Easing::Circular::Out);
    egg_->Object().SetActive(false);
    dragon_->Object().SetActive(true);
    const glm::vec2 low = dragon_->anchoredPosition;
    co_await Tween(dragon_, low - glm::vec2(0.0f, 60.0f), low, 0.1f, 1.0f, 0.6f, Easing::Bounce::Out);
    // This loop has no exit, so HatchEgg does not return to Play once the dragon is out.
    for (;;) {
        // A happy bob until the advert ends.
        co_await Tween(dragon_, low, low + glm::vec2(0.0f, 30.0f), 1.0f, 1.04f, 0.5f, Easing::Sinusoidal::InOut);
        co_await Tween(dragon_, low + glm::vec2(0.0f, 30.0f), low, 1.04f, 1.0f, 0.5f, Easing::Sinusoidal::InOut);
    }
}

platform::Routine HouseAdvert::Play() {
    if (egg_ != nullptr) egg_->Object().SetActive(false);
    if (dragon_ != nullptr) dragon_->Object().SetActive(false);
    if (caption_ != nullptr) caption_->text = "Swipe to squash the gems!";
    for (int gem = 0; gem < 2; ++gem) co_await SquashGems(gem);
    if (squashed_ != nullptr) squashed_->Object().SetActive(false);
    if (caption_ != nullptr) caption_->text = "Hatch a dragon from every egg!";
    co_await HatchEgg();
}

// ---- The service

void HouseAdvertService::Initialize(const std::string& /*gameId*/, bool /*testMode*/, InitializationListener listener) {
    // Set before the listener is called, so a listener that shows an advert straight away finds
    // the service ready. Nothing is loaded, so completion comes before this returns.
    initialized_ = true;
    if (listener.completed) listener.completed();
}

// Calls `onComplete` with false before returning when no advert can be shown, otherwise later,
// when the advert ends. The advert's callback holds `this`, so the service must outlive it.
void HouseAdvertService::Show(bool allowSkip, std::function<void(bool rewarded)> onComplete) {
    const std::string placement(RewardedAd::Placement(allowSkip));
    HouseAdvert* advert = nullptr;
    if (initialized_ && !showing_) {
        advert = HouseAdvert::Show(game_, allowSkip, [this, placement, onComplete](State state) {
            // Cleared before `onComplete` runs, so that callback may ask for the next advert.
            showing_ = false;
            const bool rewarded = RewardedAd::RewardEarned(placement, state);
            Log::Info("Advertisement " + placement + (rewarded ? " completed." : " ended without a reward."));
            if (onComplete) onComplete(rewarded);
        });
    }
    if (advert == nullptr) {
        Log::Error("Advertisement failed to load.");
        Log::Error(placement);
        Log::Error(initialized_ ? (showing_ ? "SHOWING" : "NO_FILL") : "NOT_INITIALIZED");
        Log::Error(showing_ ? "Another advertisement is showing." : "The advertisement could not be shown.");
        if (onComplete) onComplete(false);
        return;
    }
    // Set only once an advert exists, so a failed attempt does not block the next one.
    showing_ = true;
    Log::Info("Advertisement started: " + placement);
}

}  // namespace quillmere
