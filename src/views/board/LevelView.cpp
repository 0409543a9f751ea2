/*
 * Shows the current level as scene objects and keeps them in step with it. ViewChanged sets the
 * camera and swipe input and has LoadAssets lay out squares, items and fences; ClearAssets gives
 * them back to their pools. Every position comes from GetTilePosition, which taps, effects and
 * fences share, so the picture and the hit test agree. Items and squares are kept in maps by cell
 * index, which loading, clearing and the per-frame work all go through. Update handles taps,
 * turning, pulses and queued explosions, and LateUpdate then runs the item animations.
 */
#include "views/board/LevelView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/CameraAnimation.h"
#include "game/Game.h"
#include "game/GameInput.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

namespace quillmere {
namespace {

// Shared by LoadTiles and UpdateTileAlphas, so a lock's square looks the same whether freshly
// loaded or updated in play.
constexpr float LOCK_SQUARE_OPACITY = 0.325f;

glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }
glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)); }

// Sprites are sized; anything else is scaled to the same extent.
void SetSize(platform::SceneObject& object, glm::vec2 size) {
    if (auto* sprite = object.GetComponent<platform::SpriteRenderer>()) {
        sprite->size = size;
    } else {
        // The depth takes the shorter side: a size of 2 by 3 gives a scale of 2, 3, 2.
        object.localScale = {size.x, size.y, std::min(size.x, size.y)};
    }
}

}  // namespace

// ---- Creation

platform::ParticleSystem* LevelView::LoadEffect(const char* resource) {
    // Null when the resource or a particle system in it is not found; EmitAt and PlayAt accept
    // that and do nothing.
    platform::SceneObject* object = game->InstantiateResource(resource);
    if (object == nullptr) return nullptr;
    return object->GetComponentInChildren<platform::ParticleSystem>(true);
}

void LevelView::Create() {
    platform::Scene& scene = GetScene();
    if (platform::SceneObject* plate = game->InstantiateResource("_Tile/TileBackground")) {
        // Hidden until LoadAssets has a board to put on it.
        plate->SetActive(false);
        background = plate->GetHandle();
    }
    collectedGlow = LoadEffect("_Effects/CollectedGlow");
    collectedSparkle = LoadEffect("_Effects/CollectedSparkle");
    explosion = LoadEffect("_Effects/Explosion");
    smoke = LoadEffect("_Effects/Smoke");
    portalBurst = LoadEffect("_Portal/PortalBurstParticles");
    const platform::Resources& resources = *game->services.resources;
    scoreAdded = std::make_unique<platform::ObjectPool>("_Effects/ScoreAdded", resources, scene);
    iceBreaking = std::make_unique<platform::ObjectPool>("_Ice/IcePieces", resources, scene);
    tileGlows = std::make_unique<platform::ObjectPool>("_Tile/TileGlow", resources, scene);
}

glm::quat LevelView::Facing(Direction direction) {
    const Quaternion q = DirectionExtensions::ToQuaternion(direction);
    // The glm constructor takes w first.
    return {q.w, q.x, q.y, q.z};
}

// ---- Geometry

const Level& LevelView::level() const { return game->currentLevel(); }

// The longer side picks the scale: a 5 by 7 board has m = 7 and gets 1.2, and from 8 cells on it
// is 1. An empty board gets the first entry, which keeps the index from going below 0.
float LevelView::GemScale(int width, int height) {
    static constexpr float SCALES[] = {4.0f, 3.0f, 2.25f, 1.85f, 1.6f, 1.4f, 1.2f};
    const int m = std::max(width, height);
    if (m < 1) return SCALES[0];
    return m <= 7 ? SCALES[m - 1] : 1.0f;
}

float LevelView::gemScale() const { return GemScale(level().width, level().height); }

// The longer side of the board is 5 world units and the shorter one keeps the proportion: 6 by 9
// cells give 3.33 by 5. Splits add only their surplus over the other direction, so two horizontal
// and one vertical widen x by one splitSpace and leave y alone. The tests for 0 avoid a division
// by zero.
glm::vec2 LevelView::bounds() const {
    const Level& l = level();
    const float w = static_cast<float>(l.width);
    const float h = static_cast<float>(l.height);
    const int hs = l.horizontalSplitsCount();
    const int vs = l.verticalSplitsCount();
    const float x =
        splitSpace * static_cast<float>(std::max(0, hs - vs)) + 5.0f * std::clamp(h > 0 ? w / h : 0.0f, 0.0f, 1.0f);
    const float y =
        splitSpace * static_cast<float>(std::max(0, vs - hs)) + 5.0f * std::clamp(w > 0 ? h / w : 0.0f, 0.0f, 1.0f);
    return {x, y};
}

// Half a cell's share of the bounds, splits left out: how far the centres of the outer cells lie
// inside the edge.
glm::vec2 LevelView::boundsMargin() const {
    const glm::vec2 b = bounds();
    const Level& l = level();
    return {l.width > 0 ? b.x / static_cast<float>(l.width) / 2.0f : 0.0f,
            l.height > 0 ? b.y / static_cast<float>(l.height) / 2.0f : 0.0f};
}

glm::vec2 LevelView::GetTileSize() const {
    const glm::vec2 b = bounds();
    const Level& l = level();
    // A split counts as splitSpace of a cell, so the size shrinks to make room for the gaps.
    const float columns = splitSpace * static_cast<float>(l.horizontalSplitsCount()) + static_cast<float>(l.width);
    const float rows = splitSpace * static_cast<float>(l.verticalSplitsCount()) + static_cast<float>(l.height);
    return {columns > 0.0f ? b.x / columns : 0.0f, rows > 0.0f ? b.y / rows : 0.0f};
}

// Spreads the cell centres evenly between the two margins, with y growing down the board. On 5 by
// 5 cells without splits the bounds are 5 and the margin 0.5, so column 0 lies at -2, column 2 at
// 0 and column 4 at 2, while row 0 lies at +2.
glm::vec3 LevelView::GetTilePosition(int x, int y) const {
    const Level& l = level();
    const glm::vec2 b = bounds();
    const glm::vec2 m = boundsMargin();
    int hb = 0;
    int vb = 0;
    for (const Split& split : l.splits) {
        // Only splits before the cell push it along: one after column 2 moves column 3 but not
        // column 2.
        if (split.horizontal() && split.after < x) ++hb;
        if (split.vertical() && split.after < y) ++vb;
    }
    const float s = splitSpace;
    // Steps between the first and last centre, at least 1, so that a single column does not divide
    // by zero; its margins use up the whole width and it lands at 0.
    const float columnSteps =
        s * static_cast<float>(l.horizontalSplitsCount()) + static_cast<float>(std::max(l.width - 1, 1));
    const float rowSteps =
        s * static_cast<float>(l.verticalSplitsCount()) + static_cast<float>(std::max(l.height - 1, 1));
    const float px =
        -b.x / 2.0f + m.x + (b.x - 2.0f * m.x) * (s * static_cast<float>(hb) + static_cast<float>(x)) / columnSteps;
    const float py =
        b.y / 2.0f - m.y - (b.y - 2.0f * m.y) * (s * static_cast<float>(vb) + static_cast<float>(y)) / rowSteps;
    return {px, py, 0.0f};
}

glm::vec3 LevelView::GetTilePosition(int index) const {
    const XY xy = level().GetTileXY(index);
    return GetTilePosition(xy.x, xy.y);
}

int LevelView::TappedTileIndex(glm::vec2 screenPosition) const {
    const platform::Camera* camera = platform::Camera::Main(GetScene());
    if (camera == nullptr) return -1;
    // Where the ray through the point meets the board's plane, so the tilted
    // camera finds the same cell at the top of the board as at its foot.
    const platform::Camera::Ray ray = camera->ScreenPointToRay(screenPosition);
    // A ray almost parallel to the board has no usable meeting point, and the division below would
    // blow up.
    if (std::abs(ray.direction.z) < 1e-6f) return -1;
    // Solves origin.z + t * direction.z = 0 for t: from z = -10 with a direction z of 0.5, t is
    // 20.
    const glm::vec3 point = ray.origin + ray.direction * (-ray.origin.z / ray.direction.z);
    const glm::vec2 half = GetTileSize() * 0.5f;
    const Level& l = level();
    for (int index = 0; index < l.width * l.height; ++index) {
        const glm::vec3 cell = GetTilePosition(index);
        // The first cell within half a tile of the point wins, which settles a point on a shared
        // edge; a point in no cell gives -1.
        if (std::abs(point.x - cell.x) <= half.x && std::abs(point.y - cell.y) <= half.y) return index;
    }
    return -1;
}

// ---- Showing the board

void LevelView::ViewChanged(View view, bool animate) {
    // The menu empties the board but does not go through ClearAssets, so assetsLoaded stays as it
    // was.
    if (view == View::Menu) {
        ClearItems();
        ClearTiles();
        DetectInput(false);
        return;
    }
    DetectInput(view == View::Level);
    // Views other than the menu and the level stop the swipes but leave the board standing, as the
    // booster view needs.
    if (view != View::Level) return;
    if (game->camera != nullptr) {
        const bool tournament = level().isTournament();
        const glm::vec3 position = tournament ? cameraPositionTournament : cameraPosition;
        const glm::quat rotation = AboutX(tournament ? cameraRotationTournament : cameraRotation);
        if (animate) {
            game->camera->AnimateTo(position, rotation, 0.0f, 0.5f, 0.0f);
        } else {
            game->camera->SetTo(position, rotation, 0.0f);
        }
    }
    // Does nothing when the board is already loaded, so coming back from a view that kept it
    // leaves the items as they were.
    LoadAssets();
}

void LevelView::ReloadAssets() {
    ClearAssets();
    LoadAssets();
}

void LevelView::LoadAssets() {
    // ClearAssets drops this flag, so a board that counts as loaded is rebuilt through
    // ReloadAssets and not by calling this again.
    if (assetsLoaded) return;
    const glm::vec2 b = bounds();
    if (platform::SceneObject* plate = background.Get()) {
        plate->SetActive(true);
        // Half a unit larger in all, which shows as a rim of a quarter unit on each side.
        SetSize(*plate, b + glm::vec2(0.5f));
    }
    LoadTiles();
    LoadItems();
    LoadFences();
    assetsLoaded = true;
}

void LevelView::LoadTiles() {
    const Level& l = level();
    // Slightly smaller than the cell, so that neighbouring squares keep a gap between them.
    const glm::vec2 size = GetTileSize() * 0.925f;
    for (int index = 0; index < l.CellCount(); ++index) {
        const Tile tile = l.GetTile(index);
        if (tile == Tile::Disabled) continue;
        platform::SceneObject& square = game->pools->squareTiles.Get();
        if (auto* sprite = square.GetComponent<platform::SpriteRenderer>()) {
            // The whole colour is set, not just a lock's alpha, because a pooled square may come
            // back faded from an earlier lock.
            sprite->color = {1.0f, 1.0f, 1.0f, tile == Tile::Lock ? LOCK_SQUARE_OPACITY : 1.0f};
        }
        SetSize(square, size);
        square.SetPosition(GetTilePosition(index) + glm::vec3(0.0f, -0.05f, 0.5f));
        tileSprites[index] = square.GetHandle();
    }
}

// Brings the squares up to date in place after tiles have changed, without fetching them from the
// pool again. Cells without a square have no entry here.
void LevelView::UpdateTileAlphas() {
    const Level& l = level();
    for (const auto& [index, handle] : tileSprites) {
        platform::SceneObject* square = handle.Get();
        if (square == nullptr || !l.HasTile(index)) continue;
        if (auto* sprite = square->GetComponent<platform::SpriteRenderer>()) {
            sprite->color.a = l.GetTile(index) == Tile::Lock ? LOCK_SQUARE_OPACITY : 1.0f;
        }
    }
}

void LevelView::LoadItems() {
    const Level& l = level();
    // Both limits matter: GetTileData is dereferenced below, so the index must also stay under
    // CellCount.
    for (int index = 0; index < l.width * l.height && index < l.CellCount(); ++index) {
        const TileData& cell = *l.GetTileData(index);
        // The item already there is kept. Overwriting the entry would drop it without Clear, and
        // its model would not go back to the pool.
        if (items.contains(index)) {
            Log::Error("Error while loading level items. Already contains item with index " + std::to_string(index) +
                       ", " + cell.ToString());
            continue;
        }
        // Kinds without a pool, such as an empty cell, get no item and no entry in the map.
        if (game->pools->Tile(cell.tile) == nullptr) continue;
        LevelItemRef item = LoadItem(cell, index);
        if (!item) continue;
        items[index] = item;
        if (platform::SceneObject* gem = item->Gem()) DisplayTileData(cell, *gem);
    }
}

// Builds the item but leaves entering it in the map to the caller. Place and scale go on the
// holder, the kind's own rotation on the model, so the two can change independently.
LevelItemRef LevelView::LoadItem(const TileData& cell, int index) {
    LevelItemRef item = LevelItem::Load(cell.tile, level().IsGoal(cell.tile), *game->pools, *tileGlows, GetScene());
    if (!item) return nullptr;
    platform::SceneObject* holder = item->Holder();
    holder->SetPosition(GetTilePosition(index));
    if (platform::SceneObject* gem = item->Gem()) SetInitialRotation(index, cell, *gem);
    holder->localScale = glm::vec3(gemScale());
    return item;
}

void LevelView::SetInitialRotation(int index, const TileData& cell, platform::SceneObject& object) {
    // The same cell always gets the same angle, and the game's own sequence of draws goes on untouched.
    Random& random = Random::Shared();
    const Random::State saved = random.GetState();
    // From here to SetState the shared generator runs on the cell's index. A return in between
    // would leave it seeded that way for the rest of the game.
    random.InitState(index);
    object.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    switch (cell.tile) {
    case Tile::Stone:
        object.localRotation = AboutZ(static_cast<float>(random.Range(0, 360)));
        break;
    case Tile::Ice:
        object.localRotation = AboutZ(90.0f * static_cast<float>(random.Range(0, 5)));
        break;
    case Tile::Turtle:
        object.localRotation = Facing(cell.direction());
        break;
    case Tile::HardIce:
        // Only the ice part is turned; the rest of the model stays upright.
        if (platform::SceneObject* ice = object.Find("Ice")) {
            ice->localRotation = AboutZ(90.0f * static_cast<float>(random.Range(0, 5)));
        }
        break;
    default:
        break;
    }
    random.SetState(saved);
}

void LevelView::LoadFences() {
    const platform::Resources& resources = *game->services.resources;
    // The two fence pools are made on first use and then serve every later level.
    if (!horizontalFences) {
        horizontalFences = std::make_unique<platform::ObjectPool>("_Fence/FenceHorizontal", resources, GetScene());
    }
    if (!verticalFences) {
        verticalFences = std::make_unique<platform::ObjectPool>("_Fence/FenceVertical", resources, GetScene());
    }
    const glm::vec2 tile = GetTileSize();
    const float w = tile.x;
    const float h = tile.y;
    for (const Fence& fence : level().fences) {
        if (!level().HasTile(fence.index)) continue;
        const glm::vec3 p = GetTilePosition(fence.index);
        const bool horizontal = fence.horizontal();
        platform::SceneObject& bar = (horizontal ? horizontalFences : verticalFences)->GetAndKeepReference();
        // Along its length a fence takes 1.2 of the cell and across it 0.56: on a 1 by 1 cell a
        // horizontal one is 1.2 by 0.56, a vertical one 0.56 by 1.2.
        const glm::vec2 size =
            horizontal ? glm::vec2(w * 0.8f * 1.5f, h * 0.8f * 0.7f) : glm::vec2(w * 0.8f * 0.7f, h * 0.8f * 1.5f);
        if (bar.GetComponent<platform::SpriteRenderer>() != nullptr) {
            SetSize(bar, size);
        } else {
            // A model is an upright bar one unit long: stretched to the sprite's length, as thick
            // as the cell makes it, and laid down for a horizontal fence (the pool hands copies
            // out unrotated).
            const float length = horizontal ? size.x : size.y;
            const float thickness = horizontal ? h : w;
            bar.localRotation = horizontal ? AboutZ(90.0f) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            bar.localScale = {thickness, length, thickness};
        }
        // A horizontal fence sits on the lower edge of its cell, a vertical one on the right edge.
        bar.SetPosition(
            p + (horizontal ? glm::vec3(0.0f, -h / 2.0f - 0.025f, 0.25f) : glm::vec3(w / 2.0f, -0.025f, 0.25f)));
    }
}

// ---- Clearing

void LevelView::ClearAssets() {
    if (!assetsLoaded) return;
    // Stopped before the items go, so that the shuffle does not run on over a cleared board.
    StopRoutine(shuffleAnimation);
    announcements_.clear();
    if (platform::SceneObject* plate = background.Get()) plate->SetActive(false);
    ClearTiles();
    ClearItems();
    ClearFences();
    explosionsToAnimate.clear();
    assetsLoaded = false;
}

// Takes the plate and the fences away too, because ViewChanged calls this for the menu without
// going through ClearAssets.
void LevelView::ClearTiles() {
    for (const auto& [index, handle] : tileSprites) {
        if (platform::SceneObject* square = handle.Get()) game->pools->squareTiles.Return(*square);
    }
    tileSprites.clear();
    if (platform::SceneObject* plate = background.Get()) plate->SetActive(false);
    ClearFences();
}

void LevelView::ClearItems() {
    // Detached first: finishing an animation may touch the map.
    std::map<int, LevelItemRef> cleared;
    cleared.swap(items);
    for (const auto& [index, item] : cleared) {
        // Must come before Clear, which takes away the holder and model the animation works on.
        FinishItemAnimation(item);
        item->Clear();
    }
}

// The pools remember the bars handed out by GetAndKeepReference, so no list is kept here. Before
// the first LoadFences there are no pools yet.
void LevelView::ClearFences() {
    if (horizontalFences) horizontalFences->ReturnReferencesBackToPool();
    if (verticalFences) verticalFences->ReturnReferencesBackToPool();
}

// Replaces the items only; squares, fences and the plate stay.
void LevelView::ReloadItems() {
    ClearItems();
    LoadItems();
}

// Undoes whatever an animation left on the item: hidden, moved, turned or scaled. The rotation is
// taken from the level's data at this index, so the level must already hold the item's tile there.
void LevelView::ItemToCell(LevelItem& item, int index) {
    platform::SceneObject* holder = item.Holder();
    if (holder == nullptr) return;
    holder->SetActive(true);
    holder->SetPosition(GetTilePosition(index));
    holder->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    holder->localScale = glm::vec3(gemScale());
    const Level& l = level();
    if (platform::SceneObject* gem = item.Gem(); gem != nullptr && l.HasTile(index)) {
        SetInitialRotation(index, *l.GetTileData(index), *gem);
    }
}

void LevelView::ResetItemTransforms() {
    for (const auto& [index, item] : items) ItemToCell(*item, index);
}

// ---- Once per frame

void LevelView::Update() {
    // The menu clears the squares and items but keeps the level: nothing of it may glow there.
    if (!assetsLoaded || tileSprites.empty()) return;
    const platform::Input& pointer = GetInput();
    if (pointer.PointerPressedThisFrame()) {
        const int index = TappedTileIndex(pointer.PointerPosition());
        // A tap pulses just the tapped cell's shape; a tap beside the board gives -1, which must
        // not get through, as it would stand for the whole board.
        if (index >= 0) ShowTileHighlights(index);
    }
    if (game->views->IsCurrent(View::Level)) {
        RotateItemsOnBoard();
        // About once a second at 60 frames per second, the whole board is searched for tiles to
        // pulse. While a booster is being used the items turn but this pulse rests.
        if (GetTime().frameCount % 60 == 0) ShowTileHighlights(-1);
    } else if (game->views->IsCurrent(View::BoosterUse)) {
        RotateItemsOnBoard();
    }
    AnimateExplosionsOneAtATime();
}

// Runs after Update, so an animation has the last word on an item's transform in that frame.
void LevelView::LateUpdate() { RunLevelItemAnimations(); }

// One particle system serves all cells, so it is moved to the place before it emits.
void LevelView::EmitAt(platform::ParticleSystem* effect, glm::vec3 position, int count) {
    if (effect == nullptr) return;
    effect->Object().SetPosition(position);
    effect->Emit(count);
}

void LevelView::PlayAt(platform::ParticleSystem* effect, glm::vec3 position) {
    if (effect == nullptr) return;
    effect->Object().SetPosition(position);
    effect->Play();
}

// There is a single explosion effect, so one queued cell is played per frame: three cells take
// three frames.
void LevelView::AnimateExplosionsOneAtATime() {
    if (explosionsToAnimate.empty()) return;
    const int index = explosionsToAnimate.front();
    // Taken off before the test for the effect, so the queue empties even when the effect did not
    // load.
    explosionsToAnimate.pop_front();
    if (explosion == nullptr) return;
    explosion->Object().localScale = glm::vec3(gemScale());
    PlayAt(explosion, GetTilePosition(index));
}

// Coins and portals add a small turn to their holder each frame, 20 and 15 degrees per second.
// Gems instead have their model set to an angle from the game time, so they stay in step.
void LevelView::RotateItemsOnBoard() {
    const Level& l = level();
    const float frameTime = GetTime().frameTime;
    const double gameTime = GetTime().runningTime;
    for (const auto& [index, item] : items) {
        platform::SceneObject* holder = item->Holder();
        if (holder == nullptr) continue;
        if (item->tile == Tile::Coin) {
            holder->localRotation =
                holder->localRotation * glm::angleAxis(glm::radians(frameTime * 20.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        } else if (Tiles::portalTiles.Contains(item->tile)) {
            holder->localRotation = holder->localRotation * AboutZ(-15.0f * frameTime);
        } else if (Tiles::IsGem(item->tile)) {
            const Goal* goal = l.GetGoal(item->tile);
            // Only gems still wanted by a goal turn. One whose goal is completed, or that has
            // none, is set upright.
            if (goal != nullptr && !goal->completed()) {
                item->Rotate(gameTime);
            } else {
                item->ResetRotation();
            }
        }
    }
}

// ---- Highlights

std::vector<int> LevelView::BombShape(int index) const {
    const Level& l = level();
    std::vector<int> shape{index};
    for (const Direction d : {Direction::Up, Direction::Left, Direction::Right, Direction::Down}) {
        const int n = l.GetDirectNeighbourToDirection(index, d);
        // Neighbours beyond the edge are dropped, so a bomb in a corner covers three cells instead
        // of five.
        if (l.IsInsideBounds(n)) shape.push_back(n);
    }
    return shape;
}

std::vector<int> LevelView::DynamiteShape(int index, bool horizontal) const {
    return horizontal ? level().GetHorizontalRow(index) : level().GetVerticalColumn(index);
}

// Pulses the cells that the explosive at the index would reach, or the lock itself; a negative
// index stands for the whole board.
void LevelView::ShowTileHighlights(int index) {
    const Level& l = level();
    std::vector<int> glowing;
    // A cell within reach of two explosives is entered once and so gets a single particle.
    auto add = [&glowing](const std::vector<int>& cells) {
        for (const int cell : cells) {
            if (std::find(glowing.begin(), glowing.end(), cell) == glowing.end()) glowing.push_back(cell);
        }
    };
    auto look = [&](int cell) {
        switch (l.GetTile(cell)) {
        case Tile::Bomb:
            add(BombShape(cell));
            break;
        case Tile::DynamiteHorizontal:
            add(DynamiteShape(cell, true));
            break;
        case Tile::DynamiteVertical:
            add(DynamiteShape(cell, false));
            break;
        case Tile::Lock:
            add({cell});
            break;
        default:
            break;
        }
    };
    if (index >= 0) {
        // A tapped tile shows its reach however many moves it has left; the limit below applies to
        // the search of the whole board.
        if (l.HasTile(index)) look(index);
    } else {
        for (int cell = 0; cell < l.CellCount(); ++cell) {
            // Only what goes off within three moves pulses.
            const TileData& data = *l.GetTileData(cell);
            // A count of 3 pulses and 4 does not; a tile that carries no data is not held back.
            if (data.hasData() && data.data[0] >= 4) continue;
            look(cell);
        }
    }
    for (const int cell : glowing) EmitAt(collectedGlow, GetTilePosition(cell) + glm::vec3(0.0f, 0.0f, -0.25f), 1);
    // One sound for the whole set, and none when nothing glows.
    if (!glowing.empty()) game->Play(AudioEvents::PULSE);
}

void LevelView::ShowBoosterHighlights(Booster booster) {
    const Level& l = level();
    bool any = false;
    for (int cell = 0; cell < l.CellCount(); ++cell) {
        const Tile tile = l.GetTile(cell);
        if (tile == Tile::Disabled) continue;
        // Zap takes gems, Hammer whatever is not listed as non-removable, and other boosters every
        // cell that is not disabled.
        const bool takes = booster == Booster::Zap      ? Tiles::IsGem(tile)
                           : booster == Booster::Hammer ? !Tiles::nonRemovableTiles.Contains(tile)
                                                        : true;
        if (!takes) continue;
        EmitAt(collectedGlow, GetTilePosition(cell) + glm::vec3(0.0f, 0.0f, -0.25f), 1);
        any = true;
    }
    if (any) game->Play(AudioEvents::BOOSTER_HIGHLIGHT);
}

void LevelView::ShowSmokeEffect(int index) { PlayAt(smoke, GetTilePosition(index)); }

// Drops stones and explosives onto the board from three times their size, with a puff of smoke
// where each one lands. The scale found on the holder is taken as the final one, so this must not
// start while an earlier run still has the items enlarged.
void LevelView::AnimateIn() {
    for (const auto& [index, item] : items) {
        if (item->tile != Tile::Stone && !Tiles::explosives.Contains(item->tile)) continue;
        platform::SceneObject* holder = item->Holder();
        if (holder == nullptr) continue;
        const glm::vec3 scale = holder->localScale;
        // Slightly different lengths keep the items from landing all at once.
        const float seconds = Random::Shared().Range(0.2f, 0.35f);
        // The callbacks hold the handle and not the object, so an item cleared halfway is simply
        // passed over.
        const auto target = item->holder;
        AnimationExtensions::Animate(
            *this,
            [target](glm::vec3 s) {
                if (platform::SceneObject* h = target.Get()) h->localScale = s;
            },
            scale * 3.0f, scale, seconds, 0.0f, Easing::Circular::In,
            [this, target]() {
                if (platform::SceneObject* h = target.Get()) PlayAt(smoke, h->Position());
            });
    }
}

// ---- Swipes

void LevelView::DetectInput(bool enabled) {
    // The old routine is stopped first, so repeated calls never leave two listening and one swipe
    // does not move twice.
    StopRoutine(input);
    input = {};
    if (!enabled) return;
    input = StartRoutine(GameInput::DetectInputCoroutine(
        GetScene(), [this]() { return CanDetectInput(); },
        [this](Direction direction) { game->MoveToDirection(direction); }));
}

// More than a question: on a failed level it also opens the tournament results or the failed view,
// and its false keeps the swipe from becoming a move.
bool LevelView::CanDetectInput() {
    const Level& l = level();
    if (!l.Failed()) return true;
    if (l.isTournament()) {
        game->ShowTournamentResults(0.0f);
    } else {
        game->ShowLevelFailedView(0.0f);
    }
    return false;
}

}  // namespace quillmere
