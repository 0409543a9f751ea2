// What the board shows around the steps: counters, locks opening, blasts,
// breaking ice, floating texts, and the undo and shuffle animations.
#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimateCollectedEffect.h"
#include "animation/AnimationExtensions.h"
#include "animation/BreakingAnimation.h"
#include "animation/Easing.h"
#include "animation/ShapeCurve.h"
#include "game/AssetPools.h"
#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Scene.h"
#include "views/board/LevelView.h"

namespace quillmere {
namespace {

// Gives null both when there is no child named "Countdown" and when that child has no text
// renderer, so callers test one pointer before writing a number.
platform::TextRenderer* CountdownOf(platform::SceneObject& gemObject) {
    platform::SceneObject* countdown = gemObject.FindRecursive("Countdown");
    return countdown != nullptr ? countdown->GetComponent<platform::TextRenderer>() : nullptr;
}

// Opacity of a text that fades in over the first tenth and out over the rest.
float QuickInSlowOut(float t) { return t < 0.1f ? t / 0.1f : std::max(0.0f, (1.0f - t) / 0.9f); }
// Opacity of a text that is clearest halfway.
float ClearestHalfway(float t) { return 1.0f - std::abs(0.5f - t) * 2.0f; }

}  // namespace

// Which counter is read depends on the tile: fuse for bombs and dynamite, unlock count for locks,
// break count for hard ice. Other tiles return early and keep whatever text they have.
void LevelView::DisplayTileData(const TileData& tile, platform::SceneObject& gemObject) {
    int shown = 0;
    switch (tile.tile) {
    case Tile::Bomb:
    case Tile::DynamiteHorizontal:
    case Tile::DynamiteVertical:
        shown = tile.explodesIn();
        break;
    case Tile::Lock:
        shown = tile.unlocksIn();
        break;
    case Tile::HardIce:
        shown = tile.breaksIn();
        break;
    default:
        return;
    }
    if (platform::TextRenderer* text = CountdownOf(gemObject)) text->text = std::to_string(shown);
}

void LevelView::AnimateLockOpen(platform::SceneObject& lockObject, Action onComplete) {
    // The number is emptied first, so the lock takes off without a countdown on it.
    if (platform::TextRenderer* text = CountdownOf(lockObject)) text->text.clear();
    platform::Handle<platform::SceneObject> handle;
    glm::quat closed(1.0f, 0.0f, 0.0f, 0.0f);
    // The shackle is optional: without it the handle stays empty and the completion callback has
    // nothing to turn back.
    if (platform::SceneObject* shackle = lockObject.Find("lock/handle")) {
        handle = shackle->GetHandle();
        closed = shackle->localRotation;
        // The 30 degree turn is multiplied on the right of the closed rotation, so it happens
        // about the shackle's own z axis, however the shackle is already turned.
        shackle->localRotation = closed * glm::angleAxis(glm::radians(-30.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    }
    lockObject.AddComponent<AnimateCollectedEffect>().AnimateCollected(
        0.0f, false, glm::vec3(0.0f),
        [handle, closed, onComplete = std::move(onComplete)]() {
            // The shackle is closed again before onComplete runs, so whoever takes the object over
            // there gets it in its resting pose. It is reached through the handle because it may
            // be gone by the end of the flight.
            if (platform::SceneObject* shackle = handle.Get()) shackle->localRotation = closed;
            if (onComplete) onComplete();
        },
        180.0f);
}

// Only queues the cells, in the order BombShape gives them. A second blast lines up behind the
// first, and a cell covered by both is queued twice.
void LevelView::AnimateBombExplosion(int index) {
    for (const int cell : BombShape(index)) explosionsToAnimate.push_back(cell);
}

void LevelView::AnimateDynamiteExplosion(int index, bool horizontal) {
    for (const int cell : DynamiteShape(index, horizontal)) explosionsToAnimate.push_back(cell);
}

void LevelView::IceBreakingAnimation(float delay, platform::SceneObject& target) {
    platform::ObjectPool* pool = iceBreaking.get();
    platform::SceneObject& pieces = pool->Get();
    // The target's place, turn and scale are copied now, not after the delay, so the target may
    // change or be cleared while the pieces wait.
    pieces.SetPosition(target.Position());
    pieces.SetRotation(target.Rotation());
    pieces.localScale = target.localScale;
    auto* breaking = pieces.GetComponent<BreakingAnimation>();
    // Pieces from the pool may carry the component from an earlier use, so it is added only the
    // first time.
    if (breaking == nullptr) breaking = &pieces.AddComponent<BreakingAnimation>();
    const auto copy = pieces.GetHandle();
    breaking->Animate(delay, [pool, copy]() {
        if (platform::SceneObject* object = copy.Get()) pool->Return(*object);
    });
}

void LevelView::FloatingText(const std::string& text, glm::vec3 from, glm::vec3 to, float seconds, float delay,
                             float (*ease)(float), float (*opacity)(float), bool dark) {
    static constexpr glm::vec3 WHITE{1.0f, 1.0f, 1.0f};
    static constexpr glm::vec3 NAVY{0.1f, 0.16f, 0.34f};
    const glm::vec3 fill = dark ? NAVY : WHITE;
    platform::ObjectPool* pool = scoreAdded.get();
    platform::SceneObject& copy = pool->Get();
    copy.SetPosition(from);
    auto* label = copy.GetComponent<platform::TextRenderer>();
    if (label != nullptr) {
        label->text = text;
        // Alpha starts at zero so that the text stays unseen at its starting point until the delay
        // has passed.
        label->color = glm::vec4(fill, 0.0f);
    }
    if (label != nullptr && label->outlineWidth > 0.0f) {
        static constexpr glm::vec4 DARK_EDGE{0.12f, 0.1f, 0.25f, 0.85f};
        label->outlineColor = dark ? glm::vec4(1.0f, 1.0f, 1.0f, 0.95f) : DARK_EDGE;
    }
    // A dark message stands on a soft light plate, solid behind all its letters
    // (the plate's picture is solid over its middle 60 %): it reads over dark
    // stones as over pale cells.
    platform::SceneObject* plate = copy.FindRecursive("Plate");
    if (plate != nullptr) {
        // Set both ways, since the pooled copy may last have served a message of the other kind.
        plate->SetActive(dark);
        if (auto* picture = plate->GetComponent<platform::SpriteRenderer>(); picture != nullptr && label != nullptr) {
            // About as wide as the bold letters run (0.62 em each, as the renderer sizes them).
            float width = label->fontSize * 0.62f * static_cast<float>(text.size()) / 0.75f;
            if (label->maxWidth > 0.0f) width = std::min(width, label->maxWidth);
            // For font size 1 and the 13 characters of "5 MORE TO GO!", width is 0.62 * 13 / 0.75
            // = 10.75, and the plate becomes 10.75 / 0.6 + 1 = 18.9 wide. Its solid middle is then
            // 11.3, a little more than the text. A maxWidth of 6 would cap the width first and
            // give 11.
            picture->size = {width / 0.6f + label->fontSize, label->fontSize / 0.45f};
            picture->color.a = 0.0f;
        }
    }
    const auto handle = copy.GetHandle();
    AnimationExtensions::Animate(
        *this,
        [handle, from, to, opacity, fill](float t) {
            platform::SceneObject* object = handle.Get();
            if (object == nullptr) return;
            // Position and opacity both follow the eased progress, not plain time, so the choice
            // of ease also shifts the moment the text is clearest.
            object->SetPosition(from + (to - from) * t);
            if (auto* shown = object->GetComponent<platform::TextRenderer>())
                shown->color = glm::vec4(fill, opacity(t));
            if (platform::SceneObject* under = object->FindRecursive("Plate")) {
                if (auto* picture = under->GetComponent<platform::SpriteRenderer>())
                    picture->color.a = 0.9f * opacity(t);
            }
        },
        0.0f, 1.0f, seconds, delay, ease,
        [pool, handle]() {
            if (platform::SceneObject* object = handle.Get()) pool->Return(*object);
        });
}

// The ease runs fastest at the start, so the fade-in over the first tenth of the progress takes
// less than a tenth of the 1.5 seconds.
void LevelView::ScoreAddedAnimation(int score, glm::vec3 position, float delay) {
    FloatingText("+" + std::to_string(score), position, position + glm::vec3(0.0f, 1.0f, 0.0f), 1.5f, delay,
                 Easing::Sinusoidal::Out, QuickInSlowOut);
}

// z = -1 is on the camera's side of the items and glows. Full opacity comes halfway up, at y =
// 0.875.
void LevelView::FewMoreToGoAnimation(int howMany, float delay) {
    FloatingText(std::to_string(howMany) + " MORE TO GO!", {0.0f, -1.25f, -1.0f}, {0.0f, 3.0f, -1.0f}, 1.7f, delay,
                 Easing::Sinusoidal::InOut, ClearestHalfway, true);
}

void LevelView::UndoTakenTextAnimation(int undoCount, float delay) {
    FloatingText(std::to_string(undoCount) + "x UNDO", {0.0f, -1.25f, -1.0f}, {0.0f, 3.0f, -1.0f}, 2.0f, delay,
                 Easing::Sinusoidal::Out, ClearestHalfway, true);
}

// ---- Undo

void LevelView::ScaleItems(float from, float to, float seconds, float (*ease)(float), Action onComplete) {
    // Shrink and growth write the same scales, so a run still under way is stopped before the next
    // one starts.
    StopRoutine(undoAnimation_);
    undoAnimation_ = AnimationExtensions::Animate(
        *this,
        [this](float s) {
            // The map is walked afresh on each frame, so items put in while the animation runs are
            // scaled too.
            for (const auto& [index, item] : items) {
                if (platform::SceneObject* holder = item->Holder()) holder->localScale = glm::vec3(s);
            }
        },
        from, to, seconds, 0.0f, ease, std::move(onComplete));
}

void LevelView::AnimateItemsUndoOut(Action onComplete) {
    ScaleItems(gemScale(), 0.0f, 0.125f, Easing::Circular::In, std::move(onComplete));
}

// Starts from zero, where the undo's shrink ends, and reads gemScale() at the call, so the items
// grow to the size that fits the level as it is then.
void LevelView::AnimateItemsUndoIn(Action onComplete) {
    ScaleItems(0.0f, gemScale(), 0.25f, Easing::Circular::Out, std::move(onComplete));
}

// ---- Shuffle

void LevelView::AnimateShuffle(Action onComplete) {
    DetectInput(false);
    const Level& l = level();
    // The cells the items run round, and each cell's place in that cycle.
    auto cycle = std::make_shared<std::vector<int>>();
    // Maps a cell to its place in the cycle, with -1 for cells that take no part. If the middle
    // one of three cells can't be shuffled, cycle is {0, 2} and place is {0, -1, 1}.
    auto place = std::make_shared<std::vector<int>>(static_cast<std::size_t>(l.CellCount()), -1);
    for (int cell = 0; cell < l.CellCount(); ++cell) {
        if (Tiles::nonShuffleable.Contains(l.GetTile(cell))) continue;
        (*place)[static_cast<std::size_t>(cell)] = static_cast<int>(cycle->size());
        cycle->push_back(cell);
    }
    const int a = static_cast<int>(cycle->size());
    const int b = Random::Shared().Range(8, 12);
    // The peak a * b is a whole number of laps, so at t = 0.5 each item is back at its own cell,
    // as it is at t = 1. The small dip to -0.25 nudges the items the opposite way before the run.
    auto curve = std::make_shared<ShapeCurve>(
        std::vector<ShapeCurve::Key>{{0.0f, 0.0f}, {0.015f, -0.25f}, {0.5f, static_cast<float>(a * b)}, {1.0f, 0.0f}});
    const float margin = boundsMargin().y;
    auto refreshed = std::make_shared<bool>(false);
    StopRoutine(shuffleAnimation);
    shuffleAnimation = AnimationExtensions::Animate(
        *this,
        [this, cycle, place, curve, margin, refreshed, a](float t) {
            // The items are matched to the level's current tiles once, at the turning point where
            // they stand at their own cells. The flag is shared because the callback runs again on
            // each frame.
            if (!*refreshed && t >= 0.5f) {
                *refreshed = true;
                RefreshItems();
            }
            // With no cell to shuffle, the remainder by a below would divide by zero.
            if (a == 0) return;
            float f = curve->Evaluate(t);
            // The curve rises in the first half and falls in the second. Negating the rise makes f
            // fall in both, so the items keep running the same way. The jump from -a * b to a * b
            // doesn't show, as both are whole laps.
            if (t < 0.5f) f = -f;
            const float h = std::nearbyint(f);  // halves go to the even number
            for (const auto& [cell, item] : items) {
                if (Tiles::nonShuffleable.Contains(item->tile)) continue;
                platform::SceneObject* holder = item->Holder();
                const int at = cell < static_cast<int>(place->size()) ? (*place)[static_cast<std::size_t>(cell)] : -1;
                if (holder == nullptr || at < 0) continue;
                // The second remainder is needed because % keeps a negative sign. With a = 10, at
                // = 3 and h = 5, -2 becomes 8; with h = -4 the entry is 7.
                const int entry = ((at - static_cast<int>(h)) % a + a) % a;
                // f - h stays within -0.5 and 0.5, so an item sinks by up to margin below its
                // cell, then appears margin above the next one and sinks into it.
                holder->SetPosition(GetTilePosition((*cycle)[static_cast<std::size_t>(entry)]) +
                                    glm::vec3(0.0f, 2.0f * margin * (f - h), 0.0f));
            }
        },
        0.0f, 1.0f, Random::Shared().Range(3.0f, 4.0f), 0.0f, Easing::Circular::InOut,
        [this, onComplete = std::move(onComplete)]() {
            // A pop-up that opened meanwhile keeps the swipes off.
            if (game->views->IsCurrent(View::Level)) DetectInput(true);
            ResetItemTransforms();
            if (onComplete) onComplete();
        });
}

void LevelView::RefreshItems() {
    const Level& l = level();
    // The references are copied before the map is emptied, so that existing items can be handed to
    // new cells instead of being loaded again.
    std::vector<LevelItemRef> old;
    old.reserve(items.size());
    for (const auto& [index, item] : items) old.push_back(item);
    items.clear();
    for (int cell = 0; cell < l.CellCount(); ++cell) {
        const TileData& data = *l.GetTileData(cell);
        if (game->pools->Tile(data.tile) == nullptr) continue;
        const auto same = std::find_if(old.begin(), old.end(),
                                       [&data](const LevelItemRef& item) { return item && item->tile == data.tile; });
        if (same != old.end()) {
            items[cell] = *same;
            // Emptying the old entry marks the item as taken: the search skips it from then on,
            // and the last loop doesn't clear it. Going from tiles A, A, B to A, B, B reuses one A
            // and the B, loads a second B and clears the spare A.
            same->reset();
            ItemToCell(*items[cell], cell);
        } else if (LevelItemRef item = LoadItem(data, cell)) {
            items[cell] = item;
        }
    }
    for (const LevelItemRef& item : old) {
        if (!item) continue;
        // Pending animations of a leftover item are finished before it is cleared, while it still
        // has what they work on.
        FinishItemAnimation(item);
        item->Clear();
    }
}

}  // namespace quillmere
