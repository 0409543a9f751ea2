// The board's side of a move: every step of the list becomes an animation of
// its item, and the items' animations run late in each frame.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimateCollectedEffect.h"
#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "animation/ShapeCurve.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "views/board/LevelView.h"
#include "views/goals/GoalView.h"
#include "views/goals/GoalsView.h"

namespace quillmere {
namespace {

// Finishing an animation at once: one advance this long ends any phase.
constexpr float AT_ONCE = 1.0e6f;

// A step without a tile has no direction to read, so the turtle then gets the identity rotation.
glm::quat TurtleFacing(const quillmere::Step& step) {
    return step.tile ? LevelView::Facing(step.tile->direction()) : glm::quat(1, 0, 0, 0);
}

// Both curves start at scale 0 and end at 1, so the item finishes at its normal size; a zapped gem
// peaks higher and later (1.75 halfway) than an ordinary new one (1.5 at a quarter).
const ShapeCurve& AddedCurve(bool zapped) {
    static const ShapeCurve added({{0.0f, 0.0f}, {0.25f, 1.5f}, {1.0f, 1.0f}});
    static const ShapeCurve zap({{0.0f, 0.0f}, {0.5f, 1.75f}, {1.0f, 1.0f}});
    return zapped ? zap : added;
}

// Begins and ends at 1, so a bumped item needs no clean-up of its scale afterwards.
const ShapeCurve& BumbCurve() {
    static const ShapeCurve bumb({{0.0f, 1.0f}, {0.5f, 1.2f}, {1.0f, 1.0f}});
    return bumb;
}

// The tile carried by the step wins; the item's own tile is used just for steps that carry none.
Tile KindOf(const quillmere::Step& step, const LevelItem& item) { return step.tile ? step.tile->tile : item.tile; }

}  // namespace

// AnimateSteps moves the entries of `items` to their new cells at once, while the pictures follow
// over the next frames. That is why the loop below can already look each item up in the level by
// its new index.
void LevelView::Step(const Steps& steps) {
    AnimateSteps(steps);
    const Level& l = level();
    for (const auto& [index, item] : items) {
        platform::SceneObject* gem = item->Gem();
        // A cell the level holds empty is passed over, since there is no tile data to show for it.
        if (gem != nullptr && l.HasTile(index)) DisplayTileData(*l.GetTileData(index), *gem);
    }
}

// One pass over the list gathers what concerns the move as a whole: whether gems slide, whether a
// portal is used and which goal to announce. Only then are the items animated, because the step
// time depends on the whole list.
void LevelView::AnimateSteps(const Steps& steps) {
    const Level& l = level();
    bool moveSound = false;
    bool throughPortal = false;
    const Goal* fewMoreToGo = nullptr;
    int fewMoreRank = -1;
    for (const quillmere::Step& step : steps) {
        if (step.moved() || step.squashed) moveSound = true;
        if (step.goesThroughPortal) throughPortal = true;
        // Removal steps with a squashIndex other than 0 are passed over, so a squash of several
        // gems is considered once.
        if (!step.removed() || step.squashIndex != 0 || !step.tile) continue;
        const Goal* goal = l.GetGoal(step.tile->tile);
        if (goal == nullptr || goal->toCollect() <= 0) continue;
        // From 10 upwards only multiples of five are announced, below that every number: 15 and 10
        // pass, 12 does not, 9 down to 1 all do.
        if (goal->toCollect() >= 10 && goal->toCollect() % 5 != 0) continue;
        const int rank = Tiles::GemIndex(step.tile->tile);
        // At most one goal is announced per move, the one with the highest gem index; on equal
        // rank the earlier step keeps its place.
        if (fewMoreToGo == nullptr || rank > fewMoreRank) {
            fewMoreToGo = goal;
            fewMoreRank = rank;
        }
    }
    // A single portal step sets the time for the whole move, so items that slide in the same move
    // still arrive together.
    const float stepTime = throughPortal ? PORTAL_STEP_TIME : STEP_TIME;
    if (moveSound) game->Play(AudioEvents::GEM_MOVE);
    // Said when the counter shows it: as the flight of the goal's last gem of this move lands.
    if (fewMoreToGo != nullptr) announcements_.emplace_back(fewMoreToGo->tile, fewMoreToGo->collected);
    // The bookkeeping of `items` is complete when this returns; what remains are queued animations
    // that RunLevelItemAnimations plays frame by frame.
    ApplyStepsToItems(steps, stepTime);
    // The last move's sounds are due now; its timer still plays them once more when it fires.
    if (stepSoundsDelay.IsRunning()) PlayStepAudioEvents(previousStep);
    // The sounds of the results wait until the movements, which last stepTime, have arrived. The
    // lambda holds its own copy of the list, because the caller's may be gone by then.
    stepSoundsDelay = AnimationExtensions::Delay(*this, stepTime, [this, steps]() {
        PlayStepAudioEvents(steps);
        stepSoundsDelay = {};
    });
    // Kept so that a move made before the timer fires can still play these sounds early.
    previousStep = steps;
}

// Replays the list on the `items` map in order, since a later step may rely on a cell that an
// earlier one filled or emptied. Each item touched also gets its animation queued. The list comes
// back unchanged.
const Steps& LevelView::ApplyStepsToItems(const Steps& steps, float stepTime) {
    // Animations of the last move must reach their end state first; otherwise this move's would
    // queue up behind them and start late.
    ApplyStepAnimationsIfStillRunning();
    // Last in, first out: with A stashed and then B, the first Unstash step brings back B and the
    // next one A.
    std::deque<LevelItemRef> stash;
    // Lifts the item out of the map, so the cell is free for a later step. An empty cell gives
    // null, and the step is then passed over without an animation.
    auto take = [this](int index) -> LevelItemRef {
        const auto it = items.find(index);
        if (it == items.end()) return nullptr;
        LevelItemRef item = it->second;
        items.erase(it);
        return item;
    };
    // A cell holds one item. If another is still there, it is finished and cleared before its
    // entry is overwritten, as nothing in the map would lead to it afterwards.
    auto enter = [this](int index, const LevelItemRef& item) {
        LevelItemRef& place = items[index];
        // The comparison with `item` keeps an item that already stands here from being cleared by
        // its own arrival.
        if (place && place != item) {
            Log::Error("LevelView replaced the item at " + std::to_string(index) + " while applying steps.");
            FinishItemAnimation(place);
            place->Clear();
        }
        place = item;
    };
    for (const quillmere::Step& step : steps) {
        const int from = step.from();
        const int to = step.to();
        LevelItemRef item;
        switch (step.action) {
        case quillmere::Step::Action::Move:
            item = take(from);
            if (item) enter(to, item);
            break;
        case quillmere::Step::Action::Add:
            if (step.tile) item = LoadItem(*step.tile, to);
            if (item) enter(to, item);
            break;
        // The item leaves the map now, though it is still to be seen: from here on the queued
        // animation holds the reference that its ending works with.
        case quillmere::Step::Action::Remove:
            item = take(from);
            break;
        // Loaded but never entered in the map, because this gem takes no cell on the board. It
        // appears, and ApplyStepAnimation then sends it off like a removed one.
        case quillmere::Step::Action::AddSkippedGoal:
            if (step.tile) item = LoadItem(*step.tile, to);
            break;
        case quillmere::Step::Action::Stash:
            item = take(from);
            if (item) stash.push_front(item);
            break;
        case quillmere::Step::Action::Unstash:
            if (!stash.empty()) {
                item = stash.front();
                stash.pop_front();
                enter(to, item);
            }
            break;
        }
        if (item) AnimateStep(step, item, stepTime);
    }
    if (!stash.empty()) Log::Error("LevelView stash not cleared on ApplyStepsToItems.");
    return steps;
}

// Chooses one animation by the first test that fits, so the order matters. A squashed gem that is
// also removed takes the movement branch, and its removal follows in ApplyStepAnimation once it
// has arrived.
void LevelView::AnimateStep(const quillmere::Step& step, const LevelItemRef& item, float time) {
    const Tile kind = KindOf(step, *item);
    if (kind == Tile::Turtle && !step.removed()) {
        // A turtle waits for half the step, then travels and turns, each for 0.25. A removed
        // turtle falls through to the branches below.
        StartStepAnimation(item, AnimateTurtle(step, 0.25f, time * 0.5f));
    } else if (step.moved() || step.squashed || step.unstashed()) {
        StartStepAnimation(item, AnimateMovement(step, time));
    } else if (step.removed()) {
        // Items hit by a blast wait one full step time before they go, while the explosives
        // themselves start without delay.
        const bool afterBlast = step.removedByExplosion && !Tiles::explosives.Contains(kind);
        StartStepAnimation(item, AnimateRemove(step, time * 0.75f, afterBlast ? time : 0.0f));
    } else if (step.added() || step.addSkippedGoalGem()) {
        // New items wait for 0.8 of the step time, so they start to grow as the moving gems are
        // about to arrive.
        StartStepAnimation(item, AnimateAdded(step, time, time * 0.8f));
    }
    // A squash of two or more gems jolts the hard ice beside it. Testing squashIndex 0 makes the
    // ice jolt once per squash and not once per gem.
    if (step.squashed && step.squashCount >= 2 && step.squashIndex == 0) {
        for (const int cell : level().GetNeighboursOfTile(step.to(), TileSet{Tile::HardIce})) {
            const auto it = items.find(cell);
            if (it != items.end()) StartStepAnimation(it->second, AnimateBumb(time * 0.5f, 0.0f));
        }
    }
}

// Each item has one entry with a queue, and its animations play one after another, so two of them
// never write to the same holder in one frame. Different items run side by side.
void LevelView::StartStepAnimation(const LevelItemRef& item, ItemAnimation animation) {
    for (PendingAnimations& pending : itemAnimations) {
        if (pending.item == item) {
            pending.animations.push_back(std::move(animation));
            return;
        }
    }
    itemAnimations.push_back({item, {}});
    itemAnimations.back().animations.push_back(std::move(animation));
}

// Advances just the front animation of each queue. When it ends it is dropped, and the next one in
// that queue starts on the following frame.
void LevelView::RunLevelItemAnimations() {
    const float frameTime = GetTime().frameTime;
    // An animation's end never starts another, so the list keeps its places during the pass.
    for (PendingAnimations& pending : itemAnimations) {
        if (pending.animations.empty()) continue;
        if (!AdvanceAnimation(pending.animations.front(), pending.item, frameTime)) pending.animations.pop_front();
    }
    // Finished entries have to go, because IsAnimating takes any entry in this list as a board
    // still in motion.
    std::erase_if(itemAnimations, [](const PendingAnimations& pending) { return pending.animations.empty(); });
    std::erase_if(flights_, [](const platform::Handle<platform::SceneObject>& flight) {
        platform::SceneObject* object = flight.Get();
        return object == nullptr || object->GetComponent<AnimateCollectedEffect>() == nullptr;
    });
}

// The queue is played in order rather than thrown away: each ending places the item and sets off
// its flight, score or explosion, and the last one decides where the item stands.
void LevelView::RunToTheEnd(PendingAnimations& pending) {
    for (ItemAnimation& animation : pending.animations) {
        // Each advance ends a phase; a turtle's has two.
        for (int i = 0; i < 4 && AdvanceAnimation(animation, pending.item, AT_ONCE); ++i) {}
    }
    pending.animations.clear();
}

// The list is swapped out before anything runs, so itemAnimations is already empty during the
// endings and the loop walks a list that nothing else can reach.
void LevelView::ApplyStepAnimationsIfStillRunning() {
    std::vector<PendingAnimations> running;
    running.swap(itemAnimations);
    for (PendingAnimations& pending : running) RunToTheEnd(pending);
}

// Does for one item what ApplyStepAnimationsIfStillRunning does for all; without a queued
// animation it does nothing.
void LevelView::FinishItemAnimation(const LevelItemRef& item) {
    const auto it = std::find_if(itemAnimations.begin(), itemAnimations.end(),
                                 [&item](const PendingAnimations& pending) { return pending.item == item; });
    if (it == itemAnimations.end()) return;
    // Moved out and erased before it runs, so no iterator into the list is needed while the
    // endings do their work.
    PendingAnimations pending = std::move(*it);
    itemAnimations.erase(it);
    RunToTheEnd(pending);
}

// ---- The animations

ItemAnimation LevelView::AnimateMovement(const quillmere::Step& step, float time) const {
    return ItemAnimation::Make(ItemAnimation::Kind::Movement, step, time, 0.0f);
}

ItemAnimation LevelView::AnimateTurtle(const quillmere::Step& step, float time, float delay) const {
    return ItemAnimation::Make(ItemAnimation::Kind::Turtle, step, time, delay);
}

ItemAnimation LevelView::AnimateRemove(const quillmere::Step& step, float time, float delay) const {
    return ItemAnimation::Make(ItemAnimation::Kind::Remove, step, time, delay);
}

ItemAnimation LevelView::AnimateAdded(const quillmere::Step& step, float time, float delay) const {
    return ItemAnimation::Make(ItemAnimation::Kind::Added, step, time, delay);
}

ItemAnimation LevelView::AnimateBumb(float time, float delay) const {
    // The step stays empty because this kind has no end state to apply: AdvanceAnimation never
    // hands it to ApplyStepAnimation.
    return ItemAnimation::Make(ItemAnimation::Kind::Bumb, {}, time, delay);
}

// Returns true while the animation needs more frames. Progress `t` counts in shares of a.time:
// with a time of 0.2 and frames of 0.05 it grows by 0.25 a frame and is done after four. A `t`
// below zero means the delay is still running.
bool LevelView::AdvanceAnimation(ItemAnimation& a, const LevelItemRef& item, float frameTime) {
    platform::SceneObject* holder = item->Holder();
    if (holder == nullptr) return false;  // cleared meanwhile: nothing left to show
    // A time of zero or less would divide badly, so such an animation ends on its first advance
    // instead.
    a.t += a.time > 0.0f ? frameTime / a.time : AT_ONCE;
    // Clamped, so a long frame or AT_ONCE lands exactly on the end pose and a waiting animation
    // stays on its first.
    const float eased = Easing::Circular::InOut(std::clamp(a.t, 0.0f, 1.0f));
    const float g = gemScale();
    const Level& l = level();
    switch (a.kind) {
    case ItemAnimation::Kind::Movement: {
        const CellList& route = a.step.animationRoute ? *a.step.animationRoute : a.step.route;
        const int n = static_cast<int>(route.size());
        if (n >= 2) {
            // `p` is the place along the route, counted in segments. With four cells and eased at
            // 0.5, p is 1.5: segment 1, halfway between route[1] and route[2].
            const float p = eased * static_cast<float>(n - 1);
            // At the very end p equals n - 1, which starts no segment. The clamp keeps the last
            // one: four cells give p = 3, i = 2 and f = 1, which is the last cell.
            const int i = std::clamp(static_cast<int>(std::floor(p)), 0, n - 2);
            const int a0 = route[static_cast<std::size_t>(i)];
            const int b0 = route[static_cast<std::size_t>(std::min(i + 1, n - 1))];
            const float f = std::clamp(p - static_cast<float>(i), 0.0f, 1.0f);
            holder->SetPosition(GetTilePosition(a0) + (GetTilePosition(b0) - GetTilePosition(a0)) * f);
            // Between two portals the item is inside and hidden; the next segment, or
            // ApplyStepAnimation at the end, shows it again.
            holder->SetActive(!(l.IsPortal(a0) && l.IsPortal(b0)));
            // Each portal on the way bursts once, as the item reaches the segment that ends there.
            for (int j = i + 1; j > a.scannedUpTo; --j) {
                // The loop runs back to scannedUpTo, so a portal is not missed when a long frame
                // jumps over several segments.
                const int cell = route[static_cast<std::size_t>(j)];
                if (!l.IsPortal(cell)) continue;
                // The sound plays once per item, however many portals its route has, while the
                // burst is shown at each of them.
                if (!a.portalBurst) game->Play(AudioEvents::PORTAL);
                a.portalBurst = true;
                PlayAt(portalBurst, GetTilePosition(cell) + glm::vec3(0.0f, 0.0f, -0.1f));
            }
            a.scannedUpTo = std::max(a.scannedUpTo, i + 1);
        }
        // Routes of fewer than two cells come here as well: the item stands still for the time and
        // is then placed by the step.
        if (a.t < 1.0f) return true;
        ApplyStepAnimation(a.step, item);
        return false;
    }
    // Two phases of a.time each: phase 0 travels to the new cell, phase 1 turns to the direction
    // the step leaves the turtle with.
    case ItemAnimation::Kind::Turtle: {
        platform::SceneObject* gem = item->Gem();
        if (a.phase == 0) {
            const int from = a.step.from();
            const int to = a.step.to();
            // A turtle that only turns skips the travel but still spends phase 0 waiting.
            if (a.t >= 0.0f && from != to) {
                const glm::vec3 start = GetTilePosition(from);
                const glm::vec3 end = GetTilePosition(to);
                holder->SetPosition(start + (end - start) * eased);
                // Travelling right, (1, 0), gives atan2(-1, 0) = -90 degrees, which swings up to
                // the right; travelling up, (0, 1), gives 0.
                const glm::vec3 travel = end - start;
                // Its head (the model's up) leads the way.
                if (gem != nullptr)
                    gem->localRotation = glm::angleAxis(std::atan2(-travel.x, travel.y), glm::vec3(0, 0, 1));
            }
            if (a.t < 1.0f) return true;
            a.phase = 1;
            // Time left over goes into the turn: a `t` of 1.3 starts phase 1 at 0.3.
            a.t -= 1.0f;
            // Taken after the travel has set its rotation, so the turn begins where the eye last
            // saw the turtle.
            a.turnFrom = gem != nullptr ? gem->localRotation : glm::quat(1, 0, 0, 0);
            return true;
        }
        if (gem != nullptr && a.t >= 0.0f) gem->localRotation = glm::slerp(a.turnFrom, TurtleFacing(a.step), eased);
        if (a.t < 1.0f) return true;
        ApplyStepAnimation(a.step, item);
        return false;
    }
    case ItemAnimation::Kind::Remove: {
        // The scale jumps to 1.3 and eases back to 1. Ice of both kinds keeps its size, as its
        // show is the breaking animation at the end.
        if (a.t >= 0.0f && item->tile != Tile::Ice && item->tile != Tile::HardIce) {
            holder->localScale = glm::vec3(g * (1.3f + (1.0f - 1.3f) * eased));
        }
        if (a.t < 1.0f) return true;
        ApplyStepAnimation(a.step, item);
        return false;
    }
    case ItemAnimation::Kind::Added: {
        // No test for a `t` below zero here: a new item takes its scale from the curve during the
        // delay too, instead of standing at full size until its turn.
        holder->localScale = glm::vec3(g * AddedCurve(a.step.zapped).Evaluate(a.t));
        if (a.t < 1.0f) return true;
        ApplyStepAnimation(a.step, item);
        return false;
    }
    case ItemAnimation::Kind::Bumb: {
        if (a.t >= 0.0f) holder->localScale = glm::vec3(g * BumbCurve().Evaluate(a.t));
        return a.t < 1.0f;
    }
    }
    return false;
}

// Stored as a handle, because the object may be gone before the list is next looked at.
void LevelView::FollowFlight(const LevelItemRef& item) {
    if (platform::SceneObject* holder = item->Holder()) flights_.push_back(holder->GetHandle());
}

// Puts the item into the step's end state and, if it leaves the board, starts its way out. It runs
// at the end of every kind but the bump, whether the time ran out or RunToTheEnd cut it short, so
// it must not rely on where the animation stood.
void LevelView::ApplyStepAnimation(const quillmere::Step& step, const LevelItemRef& item) {
    platform::SceneObject* holder = item->Holder();
    if (holder == nullptr) return;
    const Level& l = level();
    const Tile kind = KindOf(step, *item);
    const glm::vec3 to = GetTilePosition(step.to());
    // Sets everything a movement may have left halfway: hidden in a portal, between two cells,
    // scaled or turned.
    if (step.moved() || step.squashed || step.unstashed()) {
        holder->SetActive(true);
        holder->SetPosition(to);
        holder->localScale = glm::vec3(gemScale());
        holder->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        if (kind == Tile::Turtle) {
            if (platform::SceneObject* gem = item->Gem()) gem->localRotation = TurtleFacing(step);
        }
    }
    // Items that stay on the board are done here; what follows is for removed ones and for skipped
    // goal gems.
    if (!step.removed() && !step.addSkippedGoalGem()) return;
    const Goal* goal = l.GetGoal(kind);
    // The special kinds are tested before the goal, so a coin, lock, explosive or ice always
    // leaves in its own way and never flies to an egg.
    if (kind == Tile::Coin) {
        auto* topBar = game->ViewAs<ITopBarView>(View::TopBar);
        // The bar is fetched again on landing, since the view may have changed during the flight.
        // Without a bar at the start the coin leaves with no target.
        item->CollectedAnimation(step.delay, topBar != nullptr,
                                 topBar != nullptr ? topBar->GetCoinsPosition() : glm::vec3(0.0f), [this]() {
                                     if (auto* bar = game->ViewAs<ITopBarView>(View::TopBar))
                                         bar->IncrementCoinsNumber(1);
                                 });
        FollowFlight(item);
    } else if (kind == Tile::Lock) {
        UpdateTileAlphas();
        if (platform::SceneObject* lock = item->Gem()) {
            // The lambda holds its own reference to the item, which is no longer in the map, until
            // the lock has opened.
            AnimateLockOpen(*lock, [item]() { item->Clear(); });
            flights_.push_back(lock->GetHandle());
        } else {
            item->Clear();
        }
    } else if (Tiles::explosives.Contains(kind)) {
        if (kind == Tile::Bomb) {
            AnimateBombExplosion(step.to());
        } else {
            AnimateDynamiteExplosion(step.to(), kind == Tile::DynamiteHorizontal);
        }
        item->Clear();
    } else if (kind == Tile::Ice || kind == Tile::HardIce) {
        // Needs the holder, so it has to come before Clear takes that away.
        IceBreakingAnimation(step.delay, *holder);
        item->Clear();
    } else if (goal != nullptr) {
        auto* goals = game->views->Get<GoalsView>(View::Goals);
        GoalView* goalView = goals != nullptr ? goals->GetGoalView(*goal) : nullptr;
        // With no goals view, goal view or egg the gem flies off without a target, but the landing
        // callback is handed over all the same.
        const bool toEgg = goalView != nullptr && goalView->egg != nullptr;
        const glm::vec3 target = toEgg ? goalView->egg->Position() + glm::vec3(0.0f, 1.5f, -8.0f) : glm::vec3(0.0f);
        const int count = step.goalCollectedCount;
        // A copy, so the callback keeps no pointer into the level, which may have changed by the
        // time the gem lands.
        const Goal wanted = *goal;
        // Looks for the pair that AnimateSteps put aside: same tile, and the count this step
        // brings the goal to. It is erased when found, so one flight alone makes the announcement.
        const auto announcement = std::find(announcements_.begin(), announcements_.end(), std::pair(kind, count));
        const bool announces = announcement != announcements_.end();
        if (announces) announcements_.erase(announcement);
        item->CollectedAnimation(step.delay, toEgg, target, [this, wanted, count, announces]() {
            // Looked up again on landing: an undo may have rebuilt the eggs meanwhile.
            auto* eggs = game->views->Get<GoalsView>(View::Goals);
            if (GoalView* view = eggs != nullptr ? eggs->GetGoalView(wanted) : nullptr) {
                // Shows the count as of this step and not the level's present one, so the bar
                // climbs gem by gem as they land.
                view->SpoofProgressBar(count, eggs->GoalScale());
            }
            // With a goal of 30 and a count of 25 this announces 5, matching the bar even if later
            // moves have collected more.
            if (announces) FewMoreToGoAnimation(wanted.goal - count, 0.0f);
        });
        FollowFlight(item);
    } else {
        item->CollectedAnimation(step.delay, false, glm::vec3(0.0f), {});
        FollowFlight(item);
    }
    if (step.squashed) {
        const glm::vec3 at = to + glm::vec3(0.0f, 0.0f, -0.25f);
        EmitAt(collectedSparkle, at, Random::Shared().Range(2, 5));
        EmitAt(collectedGlow, at, 1);
    }
    if (step.score > 0) ScoreAddedAnimation(step.score, to + glm::vec3(0.0f, 0.0f, -1.0f), 0.0f);
}

// ---- Sounds

void LevelView::PlayStepAudioEvents(const Steps& steps) {
    // Only flags and one maximum are gathered from the list, so ten pieces of ice breaking
    // together sound once.
    const Level& l = level();
    int m = -1;
    bool iceBreaks = false, iceCracks = false, lockUnlocked = false, stoneRemoved = false, bombExplodes = false,
         dynamiteExplodes = false, turtleMoves = false, turtleRotates = false, turtleRemoved = false;
    for (const quillmere::Step& step : steps) {
        if (!step.tile) continue;
        const Tile tile = step.tile->tile;
        if (step.squashed && step.squashIndex == 0) {
            // The match sound climbs with the size of the squash: gem index 3 with four gems gives
            // 3 + 4 - 2 = 5, capped at the index of the last gem. The highest in the list wins,
            // and -1 means no match sound.
            m = std::max(
                m, std::min(Tiles::GemIndex(tile) + step.squashCount - 2, Tiles::GemIndex(Tiles::lastGemToGet())));
            // The level is read as it stands when the sound is due, so the cell may be empty by
            // now and is checked first.
            if (l.HasTile(step.to()) && l.HasNeighbour(step.to(), TileSet{Tile::HardIce})) iceCracks = true;
        }
        // Removals at the finish of a level give no match sound, but below they still count for
        // ice, locks and the rest.
        if (step.removed() && !step.removedOnLevelFinish) m = std::max(m, Tiles::GemIndex(tile));
        if (step.removed()) {
            if (tile == Tile::Ice || tile == Tile::HardIce) iceBreaks = true;
            if (tile == Tile::Lock) lockUnlocked = true;
            if (tile == Tile::Stone || tile == Tile::BlackStone) stoneRemoved = true;
            if (tile == Tile::Turtle) turtleRemoved = true;
            if (tile == Tile::Bomb) bombExplodes = true;
            if (tile == Tile::DynamiteHorizontal || tile == Tile::DynamiteVertical) dynamiteExplodes = true;
        }
        if (tile == Tile::Turtle) {
            if (step.from() != step.to()) turtleMoves = true;
            if (step.rotated) turtleRotates = true;
        }
    }
    if (m >= 0) game->Play(AudioEvents::GemMatch(m));
    const std::pair<bool, std::string_view> events[] = {
        {iceBreaks, AudioEvents::ICE_BREAKS},         {iceCracks, AudioEvents::ICE_CRACKS},
        {lockUnlocked, AudioEvents::LOCK_UNLOCKED},   {stoneRemoved, AudioEvents::STONE_REMOVED},
        {bombExplodes, AudioEvents::BOMB_EXPLODE},    {dynamiteExplodes, AudioEvents::DYNAMITE_EXPLODE},
        {turtleMoves, AudioEvents::TURTLE_MOVE},      {turtleRotates, AudioEvents::TURTLE_ROTATE},
        {turtleRemoved, AudioEvents::TURTLE_REMOVED},
    };
    for (const auto& [due, name] : events) {
        if (due) game->Play(name);
    }
}

// Flights are tested here again because flights_ is tidied only once a frame and may still name
// ones that have landed. Step sounds that are still waiting do not count as motion.
bool LevelView::IsAnimating() const {
    if (!itemAnimations.empty() || shuffleAnimation.IsRunning() || undoAnimation_.IsRunning()) return true;
    return std::any_of(flights_.begin(), flights_.end(), [](const platform::Handle<platform::SceneObject>& flight) {
        platform::SceneObject* object = flight.Get();
        return object != nullptr && object->GetComponent<AnimateCollectedEffect>() != nullptr;
    });
}

}  // namespace quillmere
