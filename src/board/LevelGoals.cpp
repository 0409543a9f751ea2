// Level: goals, score and the end of a level.
#include <algorithm>

#include "board/Level.h"
#include "board/detail/Lines.h"

namespace quillmere {

// Without counts nothing is completed, not even an empty goal list; with counts an empty list is.
// A gem whose index lies past the end fails its goal: index 2 against two counts is false whatever
// the goal asks for.
bool Goal::GoalsCompleted(const std::vector<Goal>& goals, const std::optional<std::vector<int>>& gemsCollected) {
    if (!gemsCollected) return false;
    return std::all_of(goals.begin(), goals.end(), [&](const Goal& g) {
        const int i = Tiles::GemIndex(g.tile);
        return i >= 0 && i < static_cast<int>(gemsCollected->size()) &&
               (*gemsCollected)[static_cast<std::size_t>(i)] >= g.goal;
    });
}

Level& Level::AddGoal(Tile tile, int goal) {
    goals.emplace_back(tile, goal);
    SortGoals();
    return *this;
}

// Stable, so goals with the same gem index keep the order in which they were added.
void Level::SortGoals() {
    std::stable_sort(goals.begin(), goals.end(),
                     [](const Goal& a, const Goal& b) { return Tiles::GemIndex(a.tile) < Tiles::GemIndex(b.tile); });
}

// Returns the first match, as a pointer into `goals`; adding or sorting goals makes it stale.
Goal* Level::GetGoal(Tile tile) {
    auto it = std::find_if(goals.begin(), goals.end(), [&](const Goal& g) { return g.tile == tile; });
    return it == goals.end() ? nullptr : &*it;
}

const Goal* Level::GetGoal(Tile tile) const { return const_cast<Level*>(this)->GetGoal(tile); }

void Level::ClearGoalsCollected() {
    for (auto& goal : goals) goal.collected = 0;
}

void Level::Collect(quillmere::Step& step) {
    if (!step.tile) return;
    const Tile kind = step.tile->tile;
    if (!Tiles::IsGem(kind)) return;
    if (Goal* goal = GetGoal(kind)) {
        goal->Collected(1);
        step.goalCollectedCount = goal->collected;
    }
    // Gems swept up by FinishLevel() count towards their goal but not in gemsCollected.
    if (!step.removedOnLevelFinish) Collected(kind);
}

void Level::Collected(Tile tile) {
    const int i = Tiles::GemIndex(tile);
    if (i < 0) return;
    if (!gemsCollected) gemsCollected.emplace();
    // Grows the list on demand: index 3 with two counts resizes it to four, the new ones zero.
    if (static_cast<int>(gemsCollected->size()) <= i) gemsCollected->resize(static_cast<std::size_t>(i) + 1, 0);
    (*gemsCollected)[static_cast<std::size_t>(i)] += 1;
}

bool Level::AllGoalsCompleted() const {
    // all_of is true for an empty list, so a level without goals needs this test.
    if (goals.empty()) return false;
    return std::all_of(goals.begin(), goals.end(), [](const Goal& g) { return g.completed(); });
}

bool Level::NoMoreMoves() const {
    // Resolves the swipes without building their steps; exactly "no
    // direction gives a step".
    auto& scratch = detail::Scratch();
    const auto kindAt = [&scratch](int cell) { return scratch.kinds[static_cast<std::size_t>(cell)]; };
    // Fills the scratch that kindAt reads, so it must come before the first line is tested.
    detail::ReadBoard(*this, scratch);
    for (const Direction d : Directions::all) {
        if (detail::AnyLineMoves(kindAt, detail::Lines(*this, d, scratch), scratch.group)) return false;
    }
    return true;
}

bool Level::Failed() const { return !HasEmptyTiles() && NoMoreMoves(); }

Steps Level::FinishLevel() {
    Steps steps;
    for (int i = 0; i < CellCount(); ++i) {
        const Tile kind = GetTile(i);
        if (!Tiles::IsGem(kind)) continue;
        // The last argument depends on the kind alone: gem index 0 gives 0, index 2 gives 0.3.
        auto step = quillmere::Step::Remove(GetTileData(i), i, CalculateScore(kind, 1),
                                            static_cast<float>(Tiles::GemIndex(kind)) * 0.15f);
        // Collect() reads this flag, so it is set before the steps are applied.
        step.removedOnLevelFinish = true;
        steps.push_back(std::move(step));
    }
    ApplySteps(steps);
    return steps;
}

}  // namespace quillmere
