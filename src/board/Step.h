#pragma once

#include <optional>
#include <vector>

#include "board/CellList.h"
#include "board/TileData.h"
#include "platform/core/JsonFwd.h"

namespace quillmere {

// One change to the board made by a move, for the saved game, the statistics
// and the board view. Steps are never stored.
class Step final {
public:
    enum class Action : std::int32_t { Move = 0, Add = 1, Remove = 2, AddSkippedGoal = 3, Stash = 4, Unstash = 5 };

    CellList route;  // cell indexes: start to end for moves, the one cell otherwise
    int score = 0;  // points this step adds to the level score
    Action action = Action::Move;
    TileRef tile;  // the board's own cell object or a fresh one (see each factory)
    float delay = 0;  // seconds the view waits before animating this step
    bool squashed = false;  // a member of a squash group
    int squashCount = 0;
    int squashIndex = 0;  // 0 for the member that ends nearest the landing cell
    int goalCollectedCount = 0;  // the goal's count right after this step, 0 if none
    bool zapped = false;
    bool rotated = false;  // a turtle turned
    bool removedByExplosion = false;
    bool removedOnLevelFinish = false;
    std::optional<CellList> animationRoute;  // the route with portal cells put back
    bool goesThroughPortal = false;

    int from() const { return route.empty() ? -1 : route.front(); }
    int to() const { return route.empty() ? -1 : route.back(); }
    bool moved() const { return action == Action::Move; }
    bool added() const { return action == Action::Add; }
    bool removed() const { return action == Action::Remove; }
    bool addSkippedGoalGem() const { return action == Action::AddSkippedGoal; }
    bool stashed() const { return action == Action::Stash; }
    bool unstashed() const { return action == Action::Unstash; }

    static Step Move(TileRef tile, CellList route);
    static Step Squash(TileRef tile, CellList route, int score, int squashCount, int squashIndex);
    static Step Add(TileRef tile, int index);
    static Step Remove(TileRef tile, int index, int score, float delay);
    static Step AddSkippedGoal(TileRef tile, int index, float delay);
    static Step Stash(TileRef tile, int index);
    static Step Unstash(int from, int to);

    // The field list of the tool's step trace.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("route", self.route);
        v("score", self.score);
        v("action", self.action);
        v("tile", self.tile);
        v("delay", self.delay);
        v("squashed", self.squashed);
        v("squashCount", self.squashCount);
        v("squashIndex", self.squashIndex);
        v("goalCollectedCount", self.goalCollectedCount);
        v("zapped", self.zapped);
        v("rotated", self.rotated);
        v("removedByExplosion", self.removedByExplosion);
        v("removedOnLevelFinish", self.removedOnLevelFinish);
        v("animationRoute", self.animationRoute);
        v("goesThroughPortal", self.goesThroughPortal);
    }
};

using Steps = std::vector<Step>;

// A route's stored form: a JSON array of cell indexes.
void JsonWrite(Json& out, const CellList& cells);
void JsonRead(const Json& in, CellList& cells);

}  // namespace quillmere
