/*
 * Assembles a board item from pooled parts and takes it apart again. Load hangs a model, and for
 * goal gems a glow, under a new holder and remembers the pools they came from; Clear gives them
 * back and destroys the holder. CollectedAnimation joins the two ends: it runs the flight on the
 * holder and clears the item when the flight is over.
 */
#include "views/board/LevelItem.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimateCollectedEffect.h"
#include "game/AssetPools.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/ObjectPool.h"
#include "platform/scene/Scene.h"

namespace quillmere {

std::shared_ptr<LevelItem> LevelItem::Load(Tile tile, bool gemGlows, AssetPools& pools, platform::ObjectPool& tileGlows,
                                           platform::Scene& scene) {
    platform::ObjectPool* pool = pools.Tile(tile);
    if (pool == nullptr) return nullptr;
    auto item = std::make_shared<LevelItem>();
    item->tile = tile;
    item->pool_ = pool;
    platform::SceneObject& holder = scene.CreateObject(TileName(tile));
    item->holder = holder.GetHandle();
    platform::SceneObject& gem = pool->Get();
    gem.SetParent(&holder, false);
    // A pooled model may still carry the place of its last use.
    gem.localPosition = glm::vec3(0.0f);
    item->gemObject = gem.GetHandle();
    if (gemGlows) {
        platform::SceneObject& glow = tileGlows.Get();
        glow.SetParent(&holder, false);
        glow.localPosition = {0.0f, -0.01f, 0.2f};
        glow.localScale = glm::vec3(0.5f);
        if (auto* sprite = glow.GetComponent<platform::SpriteRenderer>()) {
            const Color c = Tiles::GetTileColor(tile);
            sprite->color = {c.r, c.g, c.b, c.a};
        }
        item->glow = glow.GetHandle();
        item->glows_ = &tileGlows;
    }
    return item;
}

void LevelItem::Rotate(double gameTime) {
    platform::SceneObject* gem = Gem();
    if (gem == nullptr) return;
    // The angle comes from the clock and is not added up, so gems loaded at different times still
    // turn together: at 10 s, 450 wraps to 90 degrees. The wrap is done in double, before the
    // narrowing to float can cost precision.
    const float degrees = static_cast<float>(std::fmod(gameTime * 45.0, 360.0));
    gem->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void LevelItem::ResetRotation() {
    if (platform::SceneObject* gem = Gem()) gem->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void LevelItem::ClearGlow() {
    platform::SceneObject* sprite = glow.Get();
    if (sprite != nullptr && glows_ != nullptr) glows_->Return(*sprite);
    // Emptying the handle keeps a later call from returning the same glow twice.
    glow = {};
}

void LevelItem::Clear() {
    if (cleared_) return;
    cleared_ = true;
    ClearGlow();
    if (platform::SceneObject* gem = Gem()) {
        // An effect still on the model (a lock thrown off) must not come back with it.
        if (auto* flight = gem->GetComponent<AnimateCollectedEffect>()) gem->GetScene().Destroy(*flight);
        // The model leaves for its pool before the holder above it is destroyed.
        pool_->Return(*gem);
    }
    gemObject = {};
    if (platform::SceneObject* object = Holder()) object->GetScene().Destroy(*object);
    holder = {};
}

void LevelItem::CollectedAnimation(float delay, bool animateToGoal, glm::vec3 goalPosition, Action onComplete) {
    ClearGlow();
    platform::SceneObject* object = Holder();
    // Without a holder no flight starts and onComplete is not called.
    if (object == nullptr) return;
    // The flight holds the item, so it outlives the board's map until it lands.
    std::shared_ptr<LevelItem> self = shared_from_this();
    object->AddComponent<AnimateCollectedEffect>().AnimateCollected(
        delay, animateToGoal, goalPosition,
        [self, onComplete = std::move(onComplete)]() {
            // Runs before Clear, so the callback still finds the item's holder and model in place.
            if (onComplete) onComplete();
            self->Clear();
        },
        1080.0f);
}

}  // namespace quillmere
