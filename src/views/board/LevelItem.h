#pragma once

#include <functional>
#include <memory>

#include <glm/vec3.hpp>

#include "board/Tile.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace quillmere {

namespace platform {
class ObjectPool;
}

class AssetPools;

// One item on the board: an empty holder named after its tile kind
// ("Crystal"), placed at the cell, with the kind's pooled model inside it
// and, for goal gems, a glow beneath. The holder is the item's own; the
// model and the glow go back to their pools when the item is cleared.
//
// Items are shared: the board's map and the animations that still run on an
// item (a removed gem flying to its egg) each hold it, and the last one lets
// it go. Clear() may come from either; a second Clear() does nothing.
class LevelItem final : public std::enable_shared_from_this<LevelItem> {
public:
    using Action = std::function<void()>;

    Tile tile = Tile::Empty;
    platform::Handle<platform::SceneObject> holder;
    platform::Handle<platform::SceneObject> gemObject;
    platform::Handle<platform::SceneObject> glow;

    // A new item of `tile` at the origin, its model from the tile pools and,
    // with `gemGlows`, a glow in the kind's colour from `tileGlows`. Null for
    // a kind without a pool (Empty, Disabled).
    static std::shared_ptr<LevelItem> Load(Tile tile, bool gemGlows, AssetPools& pools, platform::ObjectPool& tileGlows,
                                           platform::Scene& scene);

    platform::SceneObject* Holder() const { return holder.Get(); }
    platform::SceneObject* Gem() const { return gemObject.Get(); }

    // Every turning gem shows the same angle: 45° per second of game time
    // about the world's vertical axis.
    void Rotate(double gameTime);
    void ResetRotation();
    void ClearGlow();
    // The model back to its pool and the holder destroyed (at the frame's end).
    void Clear();
    bool IsCleared() const { return cleared_; }

    // The collect flight (a jump, then towards `goalPosition` when
    // `animateToGoal`, 1080° per second about y) after `delay` s; on its end
    // `onComplete` runs and the item is cleared.
    void CollectedAnimation(float delay, bool animateToGoal, glm::vec3 goalPosition, Action onComplete);

private:
    platform::ObjectPool* pool_ = nullptr;  // where the model goes back
    platform::ObjectPool* glows_ = nullptr;  // where the glow goes back
    bool cleared_ = false;
};

using LevelItemRef = std::shared_ptr<LevelItem>;

}  // namespace quillmere
