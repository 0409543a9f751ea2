/*
 * Builds the records that describe single board changes, and stores routes as JSON arrays. Each
 * factory fills in only what its action needs and leaves the rest at the defaults.
 * Level::ApplySteps later reads the first route cell as the source and the last as the target.
 */
#include "board/Step.h"

#include "platform/core/Json.h"

namespace quillmere {

Step Step::Move(TileRef tile, CellList route) {
    Step s;
    s.action = Action::Move;
    s.tile = std::move(tile);
    // Copied before the next line moves the route away; swapping the two would leave the animation
    // route empty.
    s.animationRoute = route;
    s.route = std::move(route);
    return s;
}

Step Step::Squash(TileRef tile, CellList route, int score, int squashCount, int squashIndex) {
    Step s;
    // A squash is an ordinary removal to ApplySteps; only the squash fields tell it apart. The
    // delay staggers the members, so index 2 waits 0.2 seconds.
    s.action = Action::Remove;
    s.squashed = true;
    s.tile = std::move(tile);
    s.route = std::move(route);
    s.score = score;
    s.squashCount = squashCount;
    s.squashIndex = squashIndex;
    s.delay = static_cast<float>(squashIndex) * 0.1f;
    return s;
}

Step Step::Add(TileRef tile, int index) {
    Step s;
    s.action = Action::Add;
    s.tile = std::move(tile);
    s.route = {index};
    return s;
}

Step Step::Remove(TileRef tile, int index, int score, float delay) {
    Step s;
    s.action = Action::Remove;
    s.tile = std::move(tile);
    s.route = {index};
    s.score = score;
    s.delay = delay;
    return s;
}

Step Step::AddSkippedGoal(TileRef tile, int index, float delay) {
    Step s;
    s.action = Action::AddSkippedGoal;
    s.tile = std::move(tile);
    s.route = {index};
    s.delay = delay;
    return s;
}

Step Step::Stash(TileRef tile, int index) {
    Step s;
    s.action = Action::Stash;
    s.tile = std::move(tile);
    s.route = {index};
    return s;
}

Step Step::Unstash(int from, int to) {
    Step s;
    s.action = Action::Unstash;
    s.route = {from, to};
    s.animationRoute = CellList{from, to};
    return s;
}

void JsonWrite(Json& out, const CellList& cells) { json::Write(out, cells.ToVector()); }

void JsonRead(const Json& in, CellList& cells) {
    std::vector<int> read;
    json::Read(in, read);
    // Replaces whatever the list held before.
    cells = CellList(read.begin(), read.end());
}

}  // namespace quillmere
