/*
 * Shows the game's models, sprites, effects and texts on numbered pages that the arrow keys, or A
 * and D, turn. Build sets up the camera, the sky and a click burst; ShowPage then clears the old
 * page and lets a short-lived GalleryPage fill a fresh content object. The builder leaves two
 * lists in the Gallery: repeats_ with timed and per-frame actions, and cells_ with the items that
 * turn and answer clicks. Update advances the page's clock, runs the actions, turns the cells and
 * calls Click. Both lists hold plain pointers into the page, so they must be emptied whenever its
 * content goes.
 */
#include "apps/game/Gallery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "audio/AudioPlayer.h"
#include "platform/core/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/Avatars.h"
#include "progress/Flowers.h"
#include "resources/GameResources.h"

namespace quillmere {
namespace {

using platform::ParticleSystem;
using platform::SceneObject;
using platform::TextRenderer;

constexpr float PI = 3.14159265f;
const glm::vec4 INK{0.15f, 0.22f, 0.38f, 1.0f};

// Picks the sound a click on a resource plays: first by folder for gems, eggs and dragons, then by
// exact name in the table, and last a general message sound, so a new resource works without an
// entry here.
std::string SoundFor(const std::string& resource) {
    const std::string gems = "_Gems/";
    if (resource.rfind(gems, 0) == 0) {
        // std::stoi reads the leading digits and stops at the underscore: "0_coin" gives 0, the
        // coin, and "2_tri" gives 2, which becomes GemMatch(1). A gem name must start with a
        // number, or std::stoi throws.
        const int number = std::stoi(resource.substr(gems.size()));
        return number == 0 ? std::string(AudioEvents::COIN_COLLECTED) : AudioEvents::GemMatch(number - 1);
    }
    if (resource.rfind("_Eggs/", 0) == 0) return std::string(AudioEvents::EGG_TAPPED);
    if (resource.rfind("_Dragons/", 0) == 0) return std::string(AudioEvents::DRAGON_TAPPED);
    const struct {
        const char* resource;
        std::string_view sound;
    } table[] = {
        {"_Stone/Stone", AudioEvents::STONE_REMOVED},
        {"_Stone/BlackStone", AudioEvents::STONE_REMOVED},
        {"_Ice/Ice", AudioEvents::ICE_CRACKS},
        {"_Ice/HardIce", AudioEvents::ICE_BREAKS},
        {"_Ice/IcePieces", AudioEvents::ICE_BREAKS},
        {"_Portal/PortalBlue", AudioEvents::PORTAL},
        {"_Portal/PortalOrange", AudioEvents::PORTAL},
        {"_Bomb/Bomb", AudioEvents::BOMB_EXPLODE},
        {"_Dynamite/DynamiteHorizontal", AudioEvents::DYNAMITE_EXPLODE},
        {"_Dynamite/DynamiteVertical", AudioEvents::DYNAMITE_EXPLODE},
        {"_Lock/Lock", AudioEvents::LOCK_UNLOCKED},
        {"_Turtle/Turtle", AudioEvents::TURTLE_MOVE},
        {"_Boosters/hammer", AudioEvents::HAMMER_USE},
        {"_Boosters/zap", AudioEvents::ZAP_USE},
        {"_Boosters/shuffle", AudioEvents::SHUFFLE_USE},
        {"_Tile/Tile", AudioEvents::PULSE},
        {"_Tile/TileBackground", AudioEvents::DISPLAY_MESSAGE},
        {"_Tile/TileGlow", AudioEvents::BOOSTER_HIGHLIGHT},
        {"_Fence/FenceHorizontal", AudioEvents::TURTLE_ROTATE},
        {"_Fence/FenceVertical", AudioEvents::TURTLE_ROTATE},
        {"_Clouds/Cloud", AudioEvents::NIGHT_ENDS},
        {"_Effects/Heart", AudioEvents::FLOWER_WAKE_UP},
        {"_Effects/SleepZ", AudioEvents::FLOWER_FALL_SLEEP},
    };
    for (const auto& entry : table) {
        if (resource == entry.resource) return std::string(entry.sound);
    }
    return std::string(AudioEvents::DISPLAY_MESSAGE);
}

constexpr int COLUMNS = 5;
constexpr float CELL = 1.75f;  // world units

// The board as the game frames it: a 5 × 5 board of 1-unit cells at z = 0,
// the camera at (0, 3, −20) looking along +z, pitched 4° down.
const glm::vec3 GAME_CAMERA(0.0f, 3.0f, -20.0f);
constexpr float GAME_PITCH = 4.0f * PI / 180.0f;
// Looking 4° down over 20 units lowers the middle of the view by about 1.4, so at z = 0 it shows y
// from about -4.4 to 7.6. The board, from -2.5 to 2.5, sits low and leaves room above it for the
// goals.
constexpr float GAME_VIEW = 6.0f;  // half the view's height
constexpr float GEM_SCALE = 1.6f;  // the game's item scale on a 5 × 5 board

// Column 0, row 0 is the top left cell at (-2, 2) and (4, 4) the bottom right one at (2, -2): y
// counts downwards here, while world y goes up.
glm::vec3 CellAt(int x, int y) { return {static_cast<float>(x) - 2.0f, 2.0f - static_cast<float>(y), 0.0f}; }

glm::quat AboutY(float angle) { return glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)); }

}  // namespace

// Builds one page under the gallery's content object.
struct GalleryPage {
    // The builder is a local of ShowPage and is gone when the page stands. Actions given to Every
    // and EveryFrame outlive it, so they may capture scene objects, shared state or the Gallery,
    // but not this builder; that is why some methods first copy `random` or the gallery's address
    // into a local.
    Gallery& gallery;
    platform::Scene& scene;
    const platform::Resources& resources;
    SceneObject& root;
    // Shared, because the burst actions go on drawing from it after the builder is gone. Each
    // visit to a page makes a new one with the same seed, so its draws start over.
    std::shared_ptr<Random> random = std::make_shared<Random>(20261224);  // the same show every run

    // A null parent means the page's root, so that ShowPage can remove the object with the page.
    // The scale replaces the one the resource came with, even when it is left at 1. The result may
    // be null, and callers have to allow for that.
    SceneObject* Make(const std::string& resource, SceneObject* parent, glm::vec3 at, float scale = 1.0f) {
        SceneObject* object = resources.Instantiate(resource, scene, parent != nullptr ? parent : &root);
        if (object != nullptr) {
            object->localPosition = at;
            object->localScale = glm::vec3(scale);
        }
        return object;
    }

    // The label hangs under the page's root and not under the item's holder, so it stays still and
    // readable while Update turns the holder. `at` is therefore in page coordinates. Callers use
    // the returned reference to set the sorting order.
    TextRenderer& Label(const std::string& text, glm::vec3 at, float size = 0.17f, glm::vec4 color = INK) {
        SceneObject& label = scene.CreateObject("Label", &root);
        label.localPosition = at;
        TextRenderer& renderer = label.AddComponent<TextRenderer>();
        renderer.text = text;
        renderer.fontSize = size;
        renderer.weight = platform::FontWeight::Bold;  // small captions: thin strokes would break up
        renderer.maxWidth = CELL * 0.92f;
        renderer.color = color;
        return renderer;
    }

    // A soft plate, so sprites and pale items read on the sky.
    void Plate(glm::vec3 at, glm::vec2 size) {
        SceneObject& plate = scene.CreateObject("Plate", &root);
        // The camera looks along +z, so one unit more in z puts the plate behind the item; the low
        // sorting order below does the same among the sprites.
        plate.localPosition = at + glm::vec3(0.0f, 0.0f, 1.0f);
        platform::SpriteRenderer& sprite = plate.AddComponent<platform::SpriteRenderer>();
        sprite.color = {1.0f, 1.0f, 1.0f, 0.25f};
        sprite.size = size;
        sprite.sortingOrder = -20;
    }

    // Runs the action at `first`, `first + every` and so on, in seconds since the page opened, and
    // hands it the moment it was due. `every` must be above zero: Update takes zero or less as
    // "each frame" and then ignores `first`.
    void Every(float every, float first, std::function<void(float)> action) {
        gallery.repeats_.push_back({every, first, std::move(action)});
    }
    // Runs the action on each Update with the page's current time. Actions run in the order they
    // were added, so a per-frame action added after a timed one sees what that one has just set.
    void EveryFrame(std::function<void(float)> action) { gallery.repeats_.push_back({0.0f, 0.0f, std::move(action)}); }

    // The camera is not part of the page's content and keeps its last pose from page to page, so
    // each page has to set its own, even when it wants the plain view.
    void Camera(glm::vec3 position, float pitch, float halfHeight) {
        platform::Camera* camera = platform::Camera::Main(scene);
        if (camera == nullptr) return;
        camera->Object().localPosition = position;
        camera->Object().localRotation = glm::angleAxis(pitch, glm::vec3(1.0f, 0.0f, 0.0f));
        camera->orthographicSize = halfHeight;
        // The backdrop is the camera's child and moves with it; only its size has to follow the
        // view. A half height of 8 gives about 10 × 16.5, one of 6 gives 7.5 × 12.4.
        if (SceneObject* sky = camera->Object().Find("Sky"))
            sky->localScale = {halfHeight * 1.25f, halfHeight * 2.06f, 1.0f};
    }

    // A grid cell: a holder that turns, with a plate behind and a label below.
    SceneObject& GridCell(int index, int rows, const std::string& label) {
        const int column = index % COLUMNS;
        const int row = index / COLUMNS;
        SceneObject& holder = scene.CreateObject(label, &root);
        // Cells fill row by row from the top left, centred on the page. With five rows, index 7 is
        // column 2, row 1 and lands at (0, 1.75). `rows` only centres the grid vertically; it does
        // not limit the index.
        holder.localPosition = {(static_cast<float>(column) - (COLUMNS - 1) / 2.0f) * CELL,
                                (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(row)) * CELL, 0.0f};
        // Click finds the cell through this box. At 0.95 of the cell it leaves a gap to its
        // neighbours, so resting boxes do not overlap.
        holder.AddComponent<platform::BoxCollider>().size = glm::vec3(CELL * 0.95f);
        Plate(holder.localPosition, glm::vec2(CELL * 0.9f));
        Label(label, holder.localPosition + glm::vec3(0.0f, -CELL * 0.38f, -0.6f));
        return holder;
    }

    // Puts the item in the list that Update turns and Click searches. The holder needs a
    // BoxCollider to be hit. The item may be null: its cell does not turn then, but still makes
    // its sound, burst and pop.
    void Clickable(const std::string& resource, SceneObject& holder, SceneObject* item) {
        gallery.cells_.push_back({resource, SoundFor(resource), &holder, item});
    }

    // Does nothing when the object, the child or its TextRenderer is missing, so callers can pass
    // the result of Make straight in and try it on items that show no number.
    static void SetText(SceneObject* object, const std::string& child, const std::string& text) {
        if (object == nullptr) return;
        if (SceneObject* found = object->FindRecursive(child)) {
            if (auto* renderer = found->GetComponent<TextRenderer>()) renderer->text = text;
        }
    }

    // Every piece of a shattered egg in the egg's colour, as the game gives it the egg's material.
    static void TintPieces(SceneObject& shattered, const SceneObject& egg) {
        // The material is taken from the renderer on the egg object itself and goes to the direct
        // children of the shattered model. Without one the pieces keep their own look.
        const auto* material = egg.GetComponent<platform::MeshRenderer>();
        if (material == nullptr) return;
        for (SceneObject* piece : shattered.Children()) {
            if (auto* renderer = piece->GetComponent<platform::MeshRenderer>()) renderer->material = material->material;
        }
    }

    // 1: every board resource, as before, with the counts the board shows.
    void BoardResources() {
        Camera({0.0f, 0.0f, -10.0f}, 0.0f, 8.0f);
        std::vector<std::string> names;
        for (const std::string& name : GameResources::Names()) {
            if (name != "_Sky/Sky") names.push_back(name);  // the backdrop, not an item
        }
        // Rounds up, so a part-filled last row counts: 20 names give 24 / 5 = 4 rows, 21 give 25 /
        // 5 = 5.
        const int rows = (static_cast<int>(names.size()) + COLUMNS - 1) / COLUMNS;
        const struct {
            const char* resource;
            const char* count;
        } counts[] = {{"_Bomb/Bomb", "3"},
                      {"_Dynamite/DynamiteHorizontal", "5"},
                      {"_Dynamite/DynamiteVertical", "1"},
                      {"_Lock/Lock", "2"},
                      {"_Ice/HardIce", "4"}};
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The label is the part after the last slash, "2_tri" for "_Gems/2_tri". A name
            // without a slash stays whole, since npos + 1 wraps round to 0.
            SceneObject& holder = GridCell(static_cast<int>(i), rows, names[i].substr(names[i].rfind('/') + 1));
            // Board items are made for the board's item scale, so ITEM_SIZE is divided out to
            // bring them near the size of the other resources in their cells.
            const float size = GameResources::IsBoardItem(names[i]) ? 1.1f / GameResources::ITEM_SIZE : 1.1f;
            SceneObject* item = Make(names[i], &holder, {0.0f, 0.12f, 0.0f}, size);
            for (const auto& count : counts) {
                if (names[i] == count.resource) SetText(item, "Countdown", count.count);
            }
            Clickable(names[i], holder, item);
        }
    }

    // 2: the ten eggs and ten dragons with their shadows; the shattered egg
    // whole and burst; the progress bar part and fully filled.
    void GoalModels() {
        Camera({0.0f, 0.0f, -10.0f}, 0.0f, 8.0f);
        // Five rows of five: eggs take cells 0 to 9, dragons 10 to 19, and the last row holds two
        // shattered eggs, a shadow and two progress bars. That last row is never passed to
        // Clickable, so it stands still and clicks on it do nothing.
        constexpr int ROWS = 5;
        auto standing = [&](int index, const std::string& resource, float scale) {
            SceneObject& holder = GridCell(index, ROWS, resource.substr(resource.rfind('/') + 1));
            // Shadow and model share one point, half a unit below the cell's middle, so the model
            // stands on its shadow. Both are the holder's children and turn together.
            const glm::vec3 foot(0.0f, -0.5f, 0.0f);
            Make("_Effects/Shadow", &holder, foot, scale);
            SceneObject* item = Make(resource, &holder, foot, scale);
            Clickable(resource, holder, item);
            return item;
        };
        for (int i = 0; i < 10; ++i) standing(i, "_Eggs/" + std::to_string(i + 1) + "_egg", 1.05f);
        for (int i = 0; i < 10; ++i) standing(10 + i, "_Dragons/" + std::to_string(i + 1) + "_dragon", 1.05f);
        for (int k = 0; k < 2; ++k) {
            SceneObject& holder = GridCell(20 + k, ROWS, k == 0 ? "egg_shattered" : "burst");
            const int egg = k == 0 ? 1 : 4;
            // The whole egg is made only to lend its material to the pieces. TintPieces has to
            // read it before the egg is destroyed.
            SceneObject* model = Make("_Eggs/" + std::to_string(egg) + "_egg", &holder, {}, 1.0f);
            SceneObject* shattered = Make("_Eggs/egg_shattered", &holder, {0.0f, -0.5f, 0.0f}, 1.05f);
            if (model == nullptr || shattered == nullptr) continue;
            TintPieces(*shattered, *model);
            scene.Destroy(*model);
            if (k == 1) {
                // Each piece a little out from the middle, as the burst starts.
                for (SceneObject* piece : shattered->Children()) {
                    // The middle of the egg is 0.47 above the model's origin. A piece at (0.2,
                    // 0.87, 0) is (0.2, 0.4, 0) away from it and moves 0.45 of that further, to
                    // (0.29, 1.05, 0).
                    const glm::vec3 out = piece->localPosition - glm::vec3(0.0f, 0.47f, 0.0f);
                    piece->localPosition += out * 0.45f;
                }
            }
        }
        SceneObject& shadow = GridCell(22, ROWS, "Shadow");
        Make("_Effects/Shadow", &shadow, {}, 1.2f);
        const struct {
            float fill;
            const char* text;
            const char* gem;
        } bars[] = {{0.3f, "3 / 10", "_Gems/2_tri"}, {1.0f, "25 / 25", "_Gems/7_sapphire"}};
        for (int k = 0; k < 2; ++k) {
            SceneObject& holder = GridCell(23 + k, ROWS, "ProgressBar");
            SceneObject* bar = Make("_Goal/ProgressBar", &holder, {}, 1.45f);
            if (bar == nullptr) continue;
            // The highlight's x scale is the filled share of the bar, from 0 to 1. It is not
            // worked out from the text, so the two must be kept in step by hand.
            if (SceneObject* fill = bar->Find("HighlightScaler")) fill->localScale.x = bars[k].fill;
            SetText(bar, "ProgressText", bars[k].text);
            Make(bars[k].gem, bar, {0.375f, 0.01f, -0.1f}, 0.5f);
        }
    }

    // 3: a dragon in each state, large, and an egg that hatches.
    void DragonStates() {
        Camera({0.0f, 0.0f, -10.0f}, 0.0f, 8.0f);
        // ShowPage sets the default before it calls the builder, so a page can still change it
        // here. The large dragons turn less than the small grid items.
        gallery.spin_ = 0.2f;
        const char* const states[] = {"Idle", "Sleep", "WakeUp", "Smile", "Fly"};
        for (int k = 0; k < 6; ++k) {
            // Two columns and three rows: even k goes left, odd k right, and k / 2 picks the row
            // at y = 4.4, -0.2 or -4.8. So k = 3 stands at (2.2, -0.2).
            const glm::vec3 at((k % 2 == 0 ? -1.0f : 1.0f) * 2.2f, 4.4f - 4.6f * static_cast<float>(k / 2), 0.0f);
            // There are five states but six places; the k < 5 test keeps the sixth, the hatching
            // egg, from reading past the array.
            SceneObject& holder = scene.CreateObject(k < 5 ? states[k] : "Hatch", &root);
            holder.localPosition = at;
            holder.AddComponent<platform::BoxCollider>().size = {4.2f, 4.3f, 4.0f};
            Plate(at + glm::vec3(0.0f, 0.35f, 0.0f), {4.2f, 4.3f});
            Label(k < 5 ? states[k] : "Hatch", at + glm::vec3(0.0f, -1.65f, -0.6f), 0.3f);
            const glm::vec3 foot(0.0f, -1.2f, 0.0f);
            Make("_Effects/Shadow", &holder, foot, 2.4f);
            SceneObject* dragon = Make("_Dragons/" + std::to_string(k + 1) + "_dragon", &holder, foot, 2.4f);
            auto* animator = dragon != nullptr ? dragon->GetComponent<platform::Animator>() : nullptr;
            // Without an animator there is no state to show, so the place keeps its plate and
            // label but is not added to the clickable cells.
            if (animator == nullptr) continue;
            gallery.cells_.push_back({"_Dragons/", std::string(AudioEvents::DRAGON_TAPPED), &holder, dragon});
            if (k == 1) {
                animator->Play("Sleep");
                animator->SetBool("Sleep", true);
            } else if (k == 4) {
                animator->SetBool("Fly", true);
            } else if (k == 2 || k == 3) {
                // WakeUp and Smile are started again every 2.4 seconds so that they keep showing.
                // The action copies the pointer and not the array: string literals last for the
                // whole run, while `states` is gone when this method returns.
                Every(2.4f, 0.0f, [animator, state = states[k]](float) { animator->CrossFade(state, 0.1f); });
            } else if (k == 5) {
                Hatch(holder, *dragon, *animator, foot);
            }
        }
    }

    // The goal's hatching as the game plays it: the egg bursts into its
    // pieces (out from the middle, up a little and towards the camera, with
    // gravity, spinning), and the dragon wakes up.
    void Hatch(SceneObject& holder, SceneObject& dragon, platform::Animator& animator, glm::vec3 foot) {
        SceneObject* egg = Make("_Eggs/6_egg", &holder, foot, 2.4f);
        SceneObject* shattered = Make("_Eggs/egg_shattered", &holder, foot, 2.4f);
        if (egg == nullptr || shattered == nullptr) return;
        TintPieces(*shattered, *egg);
        // One flying piece with its place in the whole egg, to which each new burst returns it,
        // and its current speed in units a second.
        struct Flight {
            SceneObject* piece;
            glm::vec3 rest;
            glm::vec3 velocity{0.0f};
        };
        // The actions below are separate closures kept by the Gallery, so the flights and the time
        // of the burst are shared between them by pointer.
        auto flights = std::make_shared<std::vector<Flight>>();
        for (SceneObject* piece : shattered->Children()) flights->push_back({piece, piece->localPosition});
        auto burstAt = std::make_shared<float>(-1.0f);
        auto draws = random;
        // Both timers repeat every 4 seconds: at 0, 4, 8 the whole egg is back, at 1.2, 5.2, 9.2
        // it bursts. Pieces fly for 2 seconds, until 3.2, so they are done before the next reset.
        // A negative burstAt means that nothing is flying.
        Every(4.0f, 0.0f, [=, &dragon](float) {
            egg->SetActive(true);
            shattered->SetActive(false);
            dragon.SetActive(false);
            *burstAt = -1.0f;
        });
        Every(4.0f, 1.2f, [=, &dragon, &animator](float time) {
            egg->SetActive(false);
            shattered->SetActive(true);
            dragon.SetActive(true);
            animator.Play("WakeUp");
            *burstAt = time;
            // Directions are taken in world space, because the holder turns and the model is
            // scaled by 2.4. The same 0.47 as in GoalModels marks the middle of the egg.
            const glm::vec3 centre = shattered->TransformPoint({0.0f, 0.47f, 0.0f});
            for (Flight& flight : *flights) {
                // The piece must be back at rest before its direction is measured, or the second
                // burst would start from where the first one ended.
                flight.piece->localPosition = flight.rest;
                flight.piece->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
                glm::vec3 out = flight.piece->Position() - centre;
                // Normalizing a zero vector would give NaN and lose the piece for good. One that
                // sits right in the middle gets no outward speed and keeps only the push up and
                // towards the camera.
                out = glm::length(out) > 1e-5f ? glm::normalize(out) : glm::vec3(0.0f);
                flight.velocity = out * draws->Range(5.0f, 10.0f) + glm::vec3(0.0f, draws->Range(0.5f, 2.0f), -1.0f);
            }
        });
        Gallery* host = &gallery;
        EveryFrame([=](float time) {
            if (*burstAt < 0.0f || time - *burstAt > 2.0f) return;
            const float dt = host->GetTime().frameTime;
            for (Flight& flight : *flights) {
                // Speed first, then position, then a turn of 360° a second about the upright axis.
                // All three are scaled by the frame's length, so the flight looks about the same
                // at any frame rate.
                flight.velocity += glm::vec3(0.0f, -25.0f, 0.0f) * dt;
                flight.piece->SetPosition(flight.piece->Position() + flight.velocity * dt);
                flight.piece->localRotation = AboutY(2.0f * PI * dt) * flight.piece->localRotation;
            }
        });
    }

    // The board of pages 4 to 6: plate, squares and items at the game's item scale.
    using Items = std::array<const char*, 25>;
    // Row by row from the top left: entry i goes to column i % 5 and row i / 5, so entry 12, the
    // bomb, is the middle cell. A null entry leaves the bare square.
    static constexpr Items GOALS_BOARD = {
        "_Gems/2_tri",     nullptr,        "_Gems/1_crystal", "_Gems/5_gem",     nullptr,
        "_Gems/1_crystal", "_Stone/Stone", nullptr,           "_Gems/3_quad",    "_Gems/2_tri",
        nullptr,           "_Gems/5_gem",  "_Bomb/Bomb",      "_Gems/1_crystal", nullptr,
        "_Gems/4_penta",   nullptr,        "_Gems/2_tri",     "_Ice/Ice",        "_Gems/1_crystal",
        "_Gems/1_crystal", "_Gems/0_coin", nullptr,           "_Gems/2_tri",     "_Gems/3_quad"};
    void Board(const Items& items = GOALS_BOARD) {
        Camera(GAME_CAMERA, GAME_PITCH, GAME_VIEW);
        gallery.spin_ = 0.0f;
        // The plate is 5.5 wide under five 1-unit cells, which leaves a rim of a quarter unit. In
        // depth it comes first at 0.6, then the squares at 0.5 and the items at 0, nearest to the
        // camera.
        if (SceneObject* plate = Make("_Tile/TileBackground", nullptr, {0.0f, 0.0f, 0.6f})) {
            if (auto* sprite = plate->GetComponent<platform::SpriteRenderer>()) sprite->size = {5.5f, 5.5f};
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const glm::vec3 at = CellAt(static_cast<int>(i % 5), static_cast<int>(i / 5));
            if (SceneObject* square = Make("_Tile/Tile", nullptr, at + glm::vec3(0.0f, -0.05f, 0.5f))) {
                if (auto* sprite = square->GetComponent<platform::SpriteRenderer>()) sprite->size = glm::vec2(0.925f);
            }
            if (items[i] != nullptr) SetText(Make(items[i], nullptr, at, GEM_SCALE), "Countdown", "3");
        }
    }

    // The goals above the board: three, the last one hatched.
    void Goals() {
        // `gem` counts from 0, while eggs and dragons are numbered from 1: gem 1 stands for egg 2
        // and for "_Gems/2_tri" on its bar. A goal shows as hatched once `collected` reaches
        // `goal`.
        const struct {
            int gem;
            int collected;
            int goal;
        } goals[] = {{1, 3, 10}, {4, 7, 10}, {0, 10, 10}};
        const float scale = 1.25f;  // three goals or more
        // The bar grows more slowly than the model: at 1.25 this is 1.14 × log2(2.25), about 1.33.
        const float barScale = 1.14f * std::log2(scale + 1.0f);
        for (int i = 0; i < 3; ++i) {
            // Three equal parts of a 4.2-wide strip give x = -1.4, 0 and 1.4. The camera looks
            // down by 4°, so depth also shifts things on screen: 10 units further back shows about
            // 0.7 higher.
            const glm::vec3 at(-2.1f + 4.2f * (static_cast<float>(i) + 0.5f) / 3.0f, 2.75f, 10.0f);
            const bool hatched = goals[i].collected >= goals[i].goal;
            Make("_Effects/Shadow", nullptr, at, scale);
            const std::string number = std::to_string(goals[i].gem + 1);
            if (hatched) {
                Make("_Dragons/" + number + "_dragon", nullptr, at, scale);
            } else if (SceneObject* egg = Make("_Eggs/" + number + "_egg", nullptr, at, scale)) {
                // It breathes, faster as its goal fills.
                const float filled = static_cast<float>(goals[i].collected) / static_cast<float>(goals[i].goal);
                EveryFrame([egg, scale, filled](float time) {
                    // The speed grows with the square of the filled share: 0.3 gives 3.72 radians
                    // a second and 0.7 gives 6.92. The half turn added to the width's phase makes
                    // the egg narrow as it gets taller.
                    const float r = 8.0f * filled * filled + 3.0f;
                    egg->localScale = {scale + 0.025f * std::sin(r * time + PI), scale + 0.05f * std::sin(r * time),
                                       scale};
                });
                if (i == 1) {
                    if (SceneObject* sparkle =
                            Make("_Effects/GoalSparkle", nullptr, at + glm::vec3(0.0f, 0.5f, -1.0f), scale)) {
                        auto* effect = sparkle->GetComponent<ParticleSystem>();
                        Every(2.0f, 0.2f, [effect](float) { effect->Play(); });
                    }
                }
            }
            // Being 5.5 units nearer keeps the bar in front of the model and, with the camera's
            // tilt, shows it about a third of a unit below the model's foot.
            SceneObject* bar = Make("_Goal/ProgressBar", nullptr, at + glm::vec3(0.0f, 0.05f, -5.5f), barScale);
            if (bar == nullptr) continue;
            if (SceneObject* fill = bar->Find("HighlightScaler")) {
                fill->localScale.x = static_cast<float>(goals[i].collected) / static_cast<float>(goals[i].goal);
            }
            SetText(bar, "ProgressText", std::to_string(goals[i].collected) + " / " + std::to_string(goals[i].goal));
            if (!hatched) {
                const char* const gems[] = {"_Gems/1_crystal", "_Gems/2_tri", "_Gems/3_quad", "_Gems/4_penta",
                                            "_Gems/5_gem"};
                Make(gems[goals[i].gem], bar, {0.375f, 0.01f, -0.1f}, 0.5f);
            }
        }
    }

    // Puts an effect on the board at the items' scale and returns its particle system, or null,
    // for the caller to start. The caption is made even when the effect is missing; a null label
    // gives none, for repeats of the same effect.
    ParticleSystem* Effect(const std::string& resource, glm::vec3 at, const char* label) {
        SceneObject* object = Make(resource, nullptr, at, GEM_SCALE);
        if (label != nullptr) {
            Label(label, glm::vec3(at.x, at.y - 0.42f, -1.5f), 0.13f, glm::vec4(1.0f, 1.0f, 1.0f, 0.95f)).sortingOrder =
                30;
        }
        return object != nullptr ? object->GetComponent<ParticleSystem>() : nullptr;
    }

    // A text that rises and fades as the board's score pop-ups do.
    void RisingText(const std::string& text, glm::vec3 from, glm::vec3 to, float seconds, float every, float first,
                    bool fadeInAndOut) {
        // `every` should be longer than `seconds`, or the text jumps back to its start before it
        // has faded out.
        SceneObject* object = Make("_Effects/ScoreAdded", nullptr, from);
        auto* renderer = object != nullptr ? object->GetComponent<TextRenderer>() : nullptr;
        if (renderer == nullptr) return;
        renderer->text = text;
        renderer->color.a = 0.0f;
        // A start far in the past makes t clamp to 1, where both fades below give an alpha of 0.
        // The text therefore stays hidden until its first turn comes.
        auto start = std::make_shared<float>(-100.0f);
        Every(every, first, [start](float time) { *start = time; });
        EveryFrame([=](float time) {
            const float t = std::clamp((time - *start) / seconds, 0.0f, 1.0f);
            // A quarter of a sine wave: quick at first and slowing to a stop. Halfway through the
            // time the text has covered about 0.71 of the way.
            const float eased = std::sin(t * PI * 0.5f);
            object->localPosition = from + (to - from) * eased;
            // With fadeInAndOut the text is fully seen only at half time, with an even fade on
            // both sides. Otherwise it appears within the first tenth and fades over the other
            // nine.
            renderer->color.a =
                fadeInAndOut ? 1.0f - std::fabs(0.5f - t) * 2.0f : (t < 0.1f ? t / 0.1f : (1.0f - t) / 0.9f);
        });
    }

    // 5: the board's effects, each played again and again on its cell.
    void BoardEffects() {
        // Room round each effect: the portal, bomb, lock, ice and zapped gem are the effects' own.
        Board({"_Gems/1_crystal", "_Gems/2_tri",   nullptr, nullptr,       nullptr, nullptr,      nullptr,
               nullptr,           "_Gems/3_quad",  nullptr, "_Gems/5_gem", nullptr, "_Bomb/Bomb", nullptr,
               "_Gems/2_tri",     nullptr,         nullptr, nullptr,       nullptr, nullptr,      "_Gems/1_crystal",
               nullptr,           "_Gems/4_penta", nullptr, "_Gems/2_tri"});
        // Each row is one effect on cell (x, y), first played at `first` and then every `every`
        // seconds. An `emit` above zero sends out just that many particles, while 0 plays the
        // whole effect.
        const struct {
            const char* resource;
            int x, y;
            float every, first;
            int emit;  // 0: Play
            const char* label;
        } effects[] = {
            {"_Effects/CollectedGlow", 1, 0, 1.0f, 0.0f, 1, "glow"},
            {"_Effects/CollectedSparkle", 0, 0, 0.8f, 0.1f, 3, "sparkle"},
            {"_Effects/CollectedGlow", 0, 0, 0.8f, 0.1f, 1, nullptr},
            // A bomb's blast, one cell a frame.
            {"_Effects/Explosion", 2, 2, 1.5f, 0.2f, 0, "explosion"},
            {"_Effects/Explosion", 2, 1, 1.5f, 0.2f + 1.0f / 60.0f, 0, nullptr},
            {"_Effects/Explosion", 1, 2, 1.5f, 0.2f + 2.0f / 60.0f, 0, nullptr},
            {"_Effects/Explosion", 3, 2, 1.5f, 0.2f + 3.0f / 60.0f, 0, nullptr},
            {"_Effects/Explosion", 2, 3, 1.5f, 0.2f + 4.0f / 60.0f, 0, nullptr},
            {"_Effects/Smoke", 1, 1, 1.4f, 0.3f, 0, "smoke"},
            {"_Effects/ZapHit", 3, 1, 1.1f, 0.4f, 0, "zap hit"},
        };
        for (const auto& e : effects) {
            ParticleSystem* effect = Effect(e.resource, CellAt(e.x, e.y) + glm::vec3(0.0f, 0.0f, -0.25f), e.label);
            if (effect == nullptr) continue;
            // Copied out, because the action outlives the table and must not refer to `e`.
            const int emit = e.emit;
            Every(e.every, e.first, [effect, emit](float) { emit > 0 ? effect->Emit(emit) : effect->Play(); });
        }
        // A portal that bursts as gems pass.
        SceneObject* portal = Make("_Portal/PortalBlue", nullptr, CellAt(4, 0), 0.95f);
        if (ParticleSystem* burst =
                Effect("_Portal/PortalBurstParticles", CellAt(4, 0) + glm::vec3(0.0f, 0.0f, -0.1f), "portal")) {
            Every(1.0f, 0.3f, [burst](float) { burst->Play(); });
        }
        if (portal != nullptr)
            EveryFrame(
                [portal](float time) { portal->localRotation = glm::angleAxis(-0.26f * time, glm::vec3(0, 0, 1)); });
        // The zap charging over the board before it strikes.
        SceneObject* zap = Make("_Boosters/zap", nullptr, {-1.0f, 3.6f, -5.0f}, 1.6f);
        Effect("_Effects/ZapCharge", {-1.0f, 3.6f, -5.0f}, nullptr);
        Label("zap charge", {-1.0f, 2.7f, -5.5f}, 0.13f, glm::vec4(1.0f));
        if (zap != nullptr) EveryFrame([zap](float time) { zap->localRotation = AboutY(4.0f * time); });
        // Score pop-ups and the texts over the board.
        RisingText("+120", CellAt(4, 3) + glm::vec3(0.0f, 0.0f, -1.0f), CellAt(4, 3) + glm::vec3(0.0f, 1.0f, -1.0f),
                   1.5f, 1.8f, 0.0f, false);
        // These two share one path and one period of 3.4 seconds. The second starts at 2.3, just
        // when the first has ended (0.6 + 1.7).
        RisingText("7 MORE TO GO!", {0.0f, -1.25f, -1.0f}, {0.0f, 3.0f, -1.0f}, 1.7f, 3.4f, 0.6f, true);
        RisingText("2x UNDO", {0.0f, -1.25f, -1.0f}, {0.0f, 3.0f, -1.0f}, 2.0f, 3.4f, 2.3f, true);
        // Ice breaking: the pieces flung and put back, as the breaking animation does.
        if (SceneObject* pieces = Make("_Ice/IcePieces", nullptr, CellAt(1, 4), 0.95f)) {
            struct Shard {
                SceneObject* object;
                glm::vec3 rest, velocity, spin;
            };
            // Shared between the timed action that flings the shards and the per-frame one that
            // moves them, since each closure holds its own copy of the pointer.
            auto shards = std::make_shared<std::vector<Shard>>();
            for (SceneObject* shard : pieces->Children()) shards->push_back({shard, shard->localPosition, {}, {}});
            auto start = std::make_shared<float>(-100.0f);
            auto draws = random;
            Every(2.5f, 0.5f, [=](float time) {
                *start = time;
                for (Shard& s : *shards) {
                    s.object->localPosition = s.rest;
                    s.object->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
                    // Each shard flies to either side, upwards and towards the camera, as its z
                    // speed is negative.
                    s.velocity = {draws->Range(-7.0f, 7.0f), draws->Range(5.0f, 12.0f),
                                  static_cast<float>(draws->Range(-10, -4))};
                    // Whole degrees a second on each axis, times a small whole factor, turned into
                    // radians: 180 × 2 is 360°, or 6.28 radians, a second.
                    s.spin = glm::vec3(draws->Range(-360, 360), draws->Range(-360, 360), draws->Range(-360, 360)) *
                             static_cast<float>(draws->Range(1, 4)) * (PI / 180.0f);
                }
            });
            Gallery* host = &gallery;
            EveryFrame([=](float time) {
                const float t = time - *start;
                const float dt = host->GetTime().frameTime;
                for (Shard& s : *shards) {
                    // Each break lasts one second, and for the other 1.5 of the period the ice is
                    // whole. The start value of -100 also lands here, so the shards rest until the
                    // first break at 0.5.
                    if (t > 1.0f || t < 0.0f) {
                        s.object->localPosition = s.rest;
                        s.object->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
                        continue;
                    }
                    s.velocity += glm::vec3(0.0f, -30.0f, 0.0f) * dt;
                    s.object->SetPosition(s.object->Position() + s.velocity * dt);
                    // The three small angles of this frame become one turn, put in front of the
                    // turn so far. Their size depends on dt, so the spin keeps its speed at any
                    // frame rate.
                    s.object->localRotation = glm::quat(s.spin * dt) * s.object->localRotation;
                }
            });
            Label("ice breaking", CellAt(1, 4) + glm::vec3(0.0f, -0.42f, -1.5f), 0.13f, glm::vec4(1.0f)).sortingOrder =
                30;
        }
        // The lock opening: its shackle swings about its hinge.
        if (SceneObject* lock = Make("_Lock/Lock", nullptr, CellAt(0, 3), 0.95f)) {
            SetText(lock, "Countdown", "2");
            SceneObject* handle = lock->FindRecursive("handle");
            Every(1.0f, 0.0f, [handle](float time) {
                if (handle == nullptr) return;
                // The time passed in is the due moment, a whole second, and not the time of the
                // frame. The lock is therefore open at 0, 2, 4 and shut at 1, 3, 5 even when
                // frames are late; rounding keeps the test for even numbers steady.
                const bool open = static_cast<int>(std::lround(time)) % 2 == 0;
                handle->localRotation = glm::angleAxis(open ? -PI / 6.0f : 0.0f, glm::vec3(0.0f, 0.0f, 1.0f));
            });
        }
        // The swipe hint over a gem, sliding the way to swipe.
        if (SceneObject* hint = Make("_Views/SwipeHint", nullptr, CellAt(4, 4) + glm::vec3(0.0f, 0.0f, -1.0f))) {
            const glm::vec3 from = hint->localPosition;
            auto* sprite = hint->GetComponent<platform::SpriteRenderer>();
            EveryFrame([hint, sprite, from](float time) {
                // t runs from 0 to 1 every 1.2 seconds while the hint rises by 0.8. It is fully
                // seen until two thirds of the way and then fades, with alpha 0.3 at t = 0.9, so
                // its jump back to the start does not show.
                const float t = std::fmod(time, 1.2f) / 1.2f;
                hint->localPosition = from + glm::vec3(0.0f, 0.8f * t, 0.0f);
                if (sprite != nullptr) sprite->color.a = std::min(1.0f, (1.0f - t) * 3.0f);
            });
        }
    }

    // 6: the celebration: confetti and golden twinkles over the goals, and the play button's burst.
    void Celebration() {
        Board();
        Goals();
        for (const char* resource : {"_Effects/Confettis", "_Effects/Sparkle"}) {
            // The camera of these pages is at z = -20, so -17.5 is only 2.5 units in front of it
            // and the confetti falls before the board and the goals.
            SceneObject* object = Make(resource, nullptr, {0.0f, 3.0f, -17.5f});
            auto* effect = object != nullptr ? object->GetComponent<ParticleSystem>() : nullptr;
            if (effect != nullptr) Every(4.0f, 0.1f, [effect](float) { effect->Play(); });
        }
        // A play button of the menu's size, with its burst.
        const glm::vec3 button(0.0f, -1.6f, -17.0f);
        if (SceneObject* plate = Make("_Tile/TileBackground", nullptr, button)) {
            if (auto* sprite = plate->GetComponent<platform::SpriteRenderer>()) {
                sprite->size = {2.2f, 0.9f};
                sprite->color = {0.3f, 0.8f, 0.35f, 1.0f};
                // The plate is drawn below its label, which gets 21, and both stand above the
                // board's sprites.
                sprite->sortingOrder = 19;
            }
        }
        Label("PLAY", button + glm::vec3(0.0f, 0.0f, -0.1f), 0.4f, glm::vec4(1.0f)).sortingOrder = 21;
        if (SceneObject* object = Make("_Effects/PlayBurst", nullptr, button + glm::vec3(0.0f, 0.0f, -0.2f))) {
            auto* burst = object->GetComponent<ParticleSystem>();
            Every(1.5f, 0.4f, [burst](float) { burst->Play(); });
        }
    }

    // 7: the pictures of the inline sprite tags, and a text that uses them.
    void SpriteSheet() {
        Camera({0.0f, 0.0f, -10.0f}, 0.0f, 8.0f);
        const std::vector<std::shared_ptr<const platform::Image>> sheet = GameResources::SpriteSheet();
        const char* const names[] = {"Coin", "Hammer", "Zap", "Shuffle", "Star"};
        // One row more than the pictures need, so the swipe hint in the next free cell stays
        // inside the grid even when the last row is full: ten pictures fill two rows and the hint
        // starts the third.
        const int rows = static_cast<int>(sheet.size() + COLUMNS - 1) / COLUMNS + 1;
        for (std::size_t i = 0; i < sheet.size(); ++i) {
            // The number in front is the one to write in a sprite tag. After the five named
            // pictures the gems count from 0 again, so picture 6 reads "6 Gem1".
            const std::string label = std::to_string(i) + " " + (i < 5 ? names[i] : "Gem" + std::to_string(i - 5));
            SceneObject& holder = GridCell(static_cast<int>(i), rows, label);
            SceneObject& picture = scene.CreateObject("Picture", &holder);
            picture.localPosition = {0.0f, 0.12f, 0.0f};
            platform::SpriteRenderer& sprite = picture.AddComponent<platform::SpriteRenderer>();
            sprite.sprite = sheet[i];
            sprite.size = glm::vec2(1.2f);
        }
        SceneObject& hint = GridCell(static_cast<int>(sheet.size()), rows, "SwipeHint");
        Make("_Views/SwipeHint", &hint, {0.0f, 0.1f, 0.0f}, 0.95f);
        // The tutorial's line, with gems inline.
        SceneObject& canvasObject = scene.CreateObject("Canvas", &root);
        canvasObject.AddComponent<platform::Canvas>();
        SceneObject& line = scene.CreateObject("Tags", &canvasObject);
        platform::RectTransform& rect = line.AddComponent<platform::RectTransform>();
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 0.0f};
        rect.pivot = {0.5f, 0.0f};
        rect.anchoredPosition = {0.0f, 40.0f};
        rect.sizeDelta = {-60.0f, 260.0f};
        platform::UiText& text = line.AddComponent<platform::UiText>();
        text.text =
            "Light blue gems can be made by merging:\n<sprite=6> + <sprite=6> = <sprite=7>\n"
            "<sprite=5> + <sprite=5> + <sprite=5> = <sprite=7>   <sprite=0> 250";
        text.fontSize = 44.0f;
        text.weight = platform::FontWeight::Bold;
        text.color = INK;
        // The tags in the text are indices into this sheet. It is the same one the grid above
        // shows, so the numbers match its labels.
        text.spriteSheet = sheet;
    }
};

// The meta screens' pages: chests and bubbles, the flowers awake and asleep,
// their picker pictures, the night garden, the logo and the avatars.
namespace {

std::string Leaf(const std::string& name) { return name.substr(name.rfind('/') + 1); }

// Goes from 0 to 1 between `from` and `to` with a soft start and end, and stays flat outside them.
// Smooth(3, 5, 3.5) has u = 0.25 and gives about 0.16. The two limits must differ.
float Smooth(float from, float to, float t) {
    const float u = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

// Awake 3 s, closing 2 s, asleep 3 s, opening 2 s.
float SleepCycle(float seconds) {
    const float phase = std::fmod(seconds, 10.0f);
    // The first step closes the flower and the second opens it again: phase 4 gives 0.5, phase 6
    // gives 1 and phase 9 gives 0.5. It ends at 0, where the next round begins, so there is no
    // jump.
    return Smooth(3.0f, 5.0f, phase) - Smooth(8.0f, 10.0f, phase);
}

// Unlike the builder's own SetText, this one takes the child named "Text" and expects a
// TextRenderer on it. A missing object or child is skipped.
void SetText(SceneObject* object, const std::string& text) {
    if (SceneObject* label = object != nullptr ? object->Find("Text") : nullptr)
        label->GetComponent<TextRenderer>()->text = text;
}

void Chests(GalleryPage& page) {
    std::vector<SceneObject*> chests;
    const char* const names[] = {"_Chests/LevelChest", "_Chests/DailyChest", "_Chests/AdChest", "_Chests/GoldenChest"};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 at(i % 2 == 0 ? -2.2f : 2.2f, i < 2 ? 3.9f : 0.6f, 0.0f);
        // Missing chests are kept as null, so each index still gives the same place in the lids'
        // rhythm.
        chests.push_back(page.Make(names[i], nullptr, at, 1.25f));
        page.Label(Leaf(names[i]), at + glm::vec3(0.0f, -0.45f, -3.0f), 0.2f);
    }
    SceneObject* star = page.Make("_Star/Star", nullptr, {-2.8f, -2.3f, 0.0f}, 1.5f);
    page.Label("Star", {-2.8f, -3.4f, -3.0f}, 0.2f);
    SetText(page.Make("_Bubbles/TimeBubble", nullptr, {0.2f, -2.2f, 0.0f}), "12min 34s");
    page.Label("TimeBubble", {0.2f, -3.4f, -3.0f}, 0.2f);
    page.Make("_Bubbles/NewBubble", nullptr, {2.9f, -2.1f, 0.0f});
    page.Label("NewBubble", {2.9f, -3.4f, -3.0f}, 0.2f);
    // The effects play over a dark panel, as on the chest and flower screens.
    SceneObject& panel = page.scene.CreateObject("Panel", &page.root);
    panel.localPosition = {0.0f, -6.5f, 2.0f};
    platform::SpriteRenderer& dark = panel.AddComponent<platform::SpriteRenderer>();
    dark.color = {0.12f, 0.14f, 0.3f, 0.9f};
    dark.size = {8.6f, 2.9f};
    dark.sortingOrder = -20;
    std::vector<ParticleSystem*> effects;
    const char* const effectNames[] = {"_Effects/Burst", "_Effects/Spawn", "_Effects/FlowerToBeUnlocked"};
    for (int i = 0; i < 3; ++i) {
        const float x = -2.8f + 2.8f * static_cast<float>(i);
        SceneObject* effect = page.Make(effectNames[i], nullptr, {x, -6.2f, -1.0f});
        effects.push_back(effect != nullptr ? effect->GetComponent<ParticleSystem>() : nullptr);
        // Spawn and FlowerToBeUnlocked are made to loop and started once. Burst, at index 0, is
        // left alone here and played again by the action below whenever its last particles are
        // gone.
        if (effects.back() != nullptr && i > 0) {
            effects.back()->loop = true;
            effects.back()->Play();
        }
        page.Label(Leaf(effectNames[i]), {x, -7.6f, -3.0f}, 0.17f, glm::vec4(1.0f));
    }
    // The lists are captured by value, as the locals are gone by the time the action runs.
    page.EveryFrame([chests, star, effects](float t) {
        for (std::size_t i = 0; i < chests.size(); ++i) {
            if (chests[i] == nullptr) continue;
            const float k = static_cast<float>(i);
            // Tipped towards the viewer to show the lid, turning a little.
            chests[i]->localRotation =
                AboutY(-0.3f + 0.25f * std::sin(0.7f * t + k)) * glm::angleAxis(-0.3f, glm::vec3(1.0f, 0.0f, 0.0f));
            // The lid swings as the chest screen swings it: from −90° (shut) to +30°.
            const float u = std::fmod(0.35f * t + 0.25f * k, 1.0f);
            // The lid opens while u goes from 0.15 to 0.4, stays open until 0.65 and is shut again
            // at 0.9. A round takes 1 / 0.35, about 2.9 seconds, and each chest is a quarter of a
            // round ahead of the one before.
            const float open = Smooth(0.15f, 0.4f, u) - Smooth(0.65f, 0.9f, u);
            if (SceneObject* top = chests[i]->Find("Top")) {
                top->localRotation = glm::angleAxis(glm::radians(-90.0f + 120.0f * open), glm::vec3(1.0f, 0.0f, 0.0f));
            }
        }
        if (star != nullptr) star->localRotation = AboutY(t * 1.2f);
        if (effects[0] != nullptr && !effects[0]->IsAlive()) effects[0]->Play();
    });
}

void FlowerFamilies(GalleryPage& page, int firstFamily) {
    std::vector<SceneObject*> flowers;
    const std::vector<Flower>& catalogue = Flowers::flowers();
    for (int row = 0; row < 5; ++row) {
        for (int level = 0; level < 5; ++level) {
            // The catalogue is one flat list with five levels for each family: family 7, level 2
            // is entry 37. It must hold five full families from firstFamily on, so starting at 5
            // takes 50 entries.
            const Flower& flower = catalogue[static_cast<std::size_t>((firstFamily + row) * 5 + level)];
            const glm::vec3 at((static_cast<float>(level) - 2.0f) * 1.8f, 4.6f - 2.95f * static_cast<float>(row), 0.0f);
            flowers.push_back(page.Make(flower.resource, nullptr, at));
            page.Label(Leaf(flower.resource), at + glm::vec3(0.0f, -0.3f, -3.0f), 0.18f);
        }
    }
    page.EveryFrame([flowers](float t) {
        const float sleep = SleepCycle(t);
        for (std::size_t i = 0; i < flowers.size(); ++i) {
            if (flowers[i] == nullptr) continue;
            flowers[i]->localRotation = AboutY(0.35f * std::sin(0.5f * t + 0.7f * static_cast<float>(i)));
            // Blend shape 0 is the sleeping pose, with 0 awake and 1 fully asleep. All flowers
            // share one value and close together, while their slow turns are out of step by index.
            flowers[i]->GetComponent<platform::MeshRenderer>()->SetBlendShapeWeight(0, sleep);
        }
    });
}

void FlowerCards(GalleryPage& page) {
    const std::vector<Flower>& catalogue = Flowers::flowers();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        // Five cards a row, 1.5 apart from y = 6.3 down. Fifty cards make ten rows and end at
        // -7.2, still inside the view's half height of 8.
        const glm::vec3 at((static_cast<float>(i % 5) - 2.0f) * 1.75f, 6.3f - 1.5f * static_cast<float>(i / 5), 0.0f);
        SceneObject& card = page.scene.CreateObject(Leaf(catalogue[i].render), &page.root);
        card.localPosition = at;
        platform::SpriteRenderer& plate = card.AddComponent<platform::SpriteRenderer>();
        plate.color = {1.0f, 1.0f, 1.0f, 0.7f};
        plate.size = {1.45f, 1.45f};
        SceneObject& picture = page.scene.CreateObject("Middle", &card);
        // The picture lies a little nearer to the camera and one sorting step above its plate, so
        // the plate cannot cover it.
        picture.localPosition = {0.0f, 0.0f, -0.1f};
        platform::SpriteRenderer& sprite = picture.AddComponent<platform::SpriteRenderer>();
        sprite.sprite = page.resources.Sprite(catalogue[i].render);
        sprite.size = {1.4f, 1.4f};
        sprite.sortingOrder = 1;
    }
}

void NightGarden(GalleryPage& page) {
    // The usual sky is 60 units in front of a camera at z = -10, so at z = 50. At 40 the night sky
    // lies before it and hides it.
    page.Make("_NightSky/NightSky", nullptr, {0.0f, 0.0f, 40.0f});
    const char* const garden[] = {"_Flowers/Rose3", "_Flowers/Daisy5", "_Flowers/SunFlower4", "_Flowers/Tulip2",
                                  "_Flowers/Lily5"};
    for (int i = 0; i < 5; ++i) {
        if (SceneObject* flower =
                page.Make(garden[i], nullptr, {-3.6f + 1.8f * static_cast<float>(i), -6.8f, 0.0f}, 1.4f)) {
            flower->GetComponent<platform::MeshRenderer>()->SetBlendShapeWeight(0, 1.0f);
        }
    }
    SetText(page.Make("_Bubbles/TimeBubble", nullptr, {-3.0f, -3.3f, -1.0f}), "29min 59s");
    std::vector<SceneObject*> zs;
    for (int i = 0; i < 3; ++i) zs.push_back(page.Make("_Effects/SleepZ", nullptr, {0.0f, 0.0f, -1.0f}, 0.3f));
    page.EveryFrame([zs](float t) {
        // Sleep symbols rising from the flowers, one after another.
        for (std::size_t i = 0; i < zs.size(); ++i) {
            if (zs[i] == nullptr) continue;
            // Each symbol rises by 2 units in about 3.3 seconds, swaying and growing from 0.2 to
            // 0.4, and then starts again. The offset of 0.33 spreads the three evenly over that
            // time; they rise over the three middle flowers.
            const float u = std::fmod(0.3f * t + 0.33f * static_cast<float>(i), 1.0f);
            const float x = -1.8f + 1.8f * static_cast<float>(i);
            zs[i]->localPosition = {x + 0.25f * std::sin(6.0f * u), -4.6f + 2.0f * u, -1.0f};
            zs[i]->localScale = glm::vec3(0.2f + 0.2f * u);
        }
    });
}

void LogoAndAvatars(GalleryPage& page) {
    SceneObject* logo = page.Make("_Logo/Logo", nullptr, {0.0f, 4.9f, 0.0f}, 1.35f);
    const auto& avatars = Avatars::avatars();
    for (std::size_t i = 0; i < avatars.size(); ++i) {
        // Index 5 and up share the second row, so the layout fits ten avatars; an eleventh would
        // lie on top of the sixth.
        const glm::vec3 at((static_cast<float>(i % 5) - 2.0f) * 1.75f, i < 5 ? 1.0f : -1.6f, 0.0f);
        SceneObject& avatar = page.scene.CreateObject(Leaf(avatars[i]), &page.root);
        avatar.localPosition = at;
        platform::SpriteRenderer& sprite = avatar.AddComponent<platform::SpriteRenderer>();
        sprite.sprite = page.resources.Sprite(avatars[i]);
        sprite.size = {1.55f, 1.55f};
        page.Label(std::to_string(i + 1), at + glm::vec3(0.0f, -0.95f, -3.0f), 0.2f);
    }
    if (logo == nullptr) return;
    // A letter with its place and rotation as the logo came, so that each frame is worked out from
    // the rest pose and no error adds up.
    struct Rest {
        SceneObject* letter;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Rest> letters;
    for (SceneObject* letter : logo->Children())
        letters.push_back({letter, letter->localPosition, letter->localRotation});
    page.EveryFrame([letters](float t) {
        // As the logo's tap does it: the letters one after the other, in turn a hop, a spin and a swell.
        const int kind = static_cast<int>(t / 2.5f) % 3;
        const float since = std::fmod(t, 2.5f);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // Letter i starts 0.08 × i seconds into the turn and moves for 0.4: letter 5 from 0.4
            // to 0.8. At u = 0 and at u = 1 all three moves give the rest pose, so a change of
            // move does not jump.
            const float u = std::clamp((since - 0.08f * static_cast<float>(i)) / 0.4f, 0.0f, 1.0f);
            const float jump = std::sin(PI * u);
            const Rest& rest = letters[i];
            rest.letter->localPosition = rest.position + glm::vec3(0.0f, kind == 0 ? 0.4f * jump : 0.0f, 0.0f);
            rest.letter->localRotation = rest.rotation * AboutY(kind == 1 ? 2.0f * PI * u : 0.0f);
            rest.letter->localScale = glm::vec3(kind == 2 ? 1.0f + 0.5f * jump : 1.0f);
        }
    });
}

// Pages 8 to 13.
void MetaPage(GalleryPage& page, int number) {
    page.Camera({0.0f, 0.0f, -10.0f}, 0.0f, 8.0f);
    switch (number) {
    case 8:
        Chests(page);
        break;
    case 9:
        FlowerFamilies(page, 0);
        break;
    case 10:
        FlowerFamilies(page, 5);
        break;
    case 11:
        FlowerCards(page);
        break;
    case 12:
        NightGarden(page);
        break;
    // Page 13 comes here, and so would any other number without a case of its own.
    default:
        LogoAndAvatars(page);
        break;
    }
}

}  // namespace

// The camera has to exist before the first ShowPage, since the pages look it up to set their view.
// The Gallery keeps the address of `resources`, which must live as long as it does; `audio` may be
// null and then clicks are silent.
Gallery& Gallery::Build(platform::Scene& scene, const platform::Resources& resources, AudioPlayer* audio, int page) {
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
    camera.backgroundColor = {0.56f, 0.8f, 0.96f, 1.0f};
    // The sky hangs behind whatever the camera looks at.
    if (SceneObject* sky = resources.Instantiate("_Sky/Sky", scene, &cameraObject))
        sky->localPosition = {0.0f, 0.0f, 60.0f};

    SceneObject& root = scene.CreateObject("Gallery");
    Gallery& gallery = root.AddComponent<Gallery>();
    gallery.audio_ = audio;
    gallery.resources_ = &resources;
    // The burst hangs under the gallery's own object and not under a page, so changing the page
    // leaves it in place. It is set up once here, and Click moves it to the item and emits from
    // it.
    SceneObject& burst = scene.CreateObject("Burst", &root);
    gallery.burst_ = &burst.AddComponent<platform::ParticleSystem>();
    gallery.burst_->startColor = {1.0f, 0.95f, 0.6f, 1.0f};
    gallery.burst_->endColor = {1.0f, 0.6f, 0.9f, 0.0f};
    gallery.burst_->startSize = 0.16f;
    gallery.burst_->gravity = {0.0f, -2.0f, 0.0f};
    gallery.burst_->sprite = resources.Sprite("CoinIcon");
    gallery.ShowPage(page);
    return gallery;
}

void Gallery::ShowPage(int page) {
    // Wraps in both directions: the page after the last is 1 and page 0 is the last. In C++ the
    // remainder of a negative number is negative, so PAGE_COUNT is added before the second
    // remainder.
    page_ = ((page - 1) % PAGE_COUNT + PAGE_COUNT) % PAGE_COUNT + 1;
    platform::Scene& scene = GetScene();
    if (content_ != nullptr) scene.Destroy(*content_);
    // The pop animation, the cells and the repeats all point at objects of the page just
    // destroyed, so they must go before the next Update can use them.
    StopRoutine(pop_);
    cells_.clear();
    repeats_.clear();
    // Set before the builder runs: the offsets given to Every count from the opening of the page,
    // and a page may choose its own spin_.
    pageTime_ = 0.0f;
    spin_ = 0.5f;
    content_ = &scene.CreateObject("Page", &Object());
    GalleryPage builder{*this, scene, *resources_, *content_};
    switch (page_) {
    case 1:
        builder.BoardResources();
        break;
    case 2:
        builder.GoalModels();
        break;
    case 3:
        builder.DragonStates();
        break;
    case 4:
        builder.Board();
        builder.Goals();
        break;
    case 5:
        builder.BoardEffects();
        break;
    case 6:
        builder.Celebration();
        break;
    case 7:
        builder.SpriteSheet();
        break;
    default:
        MetaPage(builder, page_);
        break;
    }
}

void Gallery::Update() {
    const platform::Input& input = GetInput();
    using platform::Key;
    if (input.KeyPressedThisFrame(Key::Right) || input.KeyPressedThisFrame(Key::D)) {
        ShowPage(page_ + 1);
        // A page change ends this update, so the new page's actions first run in the next one.
        return;
    }
    if (input.KeyPressedThisFrame(Key::Left) || input.KeyPressedThisFrame(Key::A)) {
        ShowPage(page_ - 1);
        return;
    }
    pageTime_ += GetTime().frameTime;
    // The actions run while the list is being walked, so they must not add repeats or change the
    // page, as both alter repeats_.
    for (Repeat& repeat : repeats_) {
        if (repeat.every <= 0.0f) {
            repeat.action(pageTime_);
            continue;
        }
        // After a slow frame all missed turns are made up: with `every` at 1 and `next` at 2, a
        // page time of 4.3 runs the action for 2, 3 and 4 and leaves `next` at 5. Stepping from
        // the due time and not from the frame's keeps the rhythm from drifting.
        while (pageTime_ >= repeat.next) {
            repeat.action(repeat.next);
            repeat.next += repeat.every;
        }
    }

    // Items turn slowly (a sixth of a turn each way), so the facets catch the light.
    const float t = static_cast<float>(GetTime().runningTime);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // With spin_ at 0 the holder keeps whatever rotation it has.
        if (cells_[i].item == nullptr || spin_ <= 0.0f) continue;
        // Each cell is 0.4 radians ahead of the one before, so the turning runs over the grid like
        // a wave. spin_ is the widest angle in radians: 0.5 is about 29° to each side about the
        // upright axis, and half of that for the tilt.
        const float phase = t * 0.8f + static_cast<float>(i) * 0.4f;
        const glm::quat spin = glm::angleAxis(spin_ * std::sin(phase), glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(spin_ * 0.5f * std::sin(phase * 0.7f), glm::vec3(1.0f, 0.0f, 0.0f));
        cells_[i].holder->localRotation = spin;
    }
    if (input.PointerPressedThisFrame()) Click();
}

// Sends a ray from the pointer into the scene and looks for the cell whose holder carries the box
// it hit. A miss, or a box that belongs to no cell, has no effect.
void Gallery::Click() {
    const platform::Camera* camera = platform::Camera::Main(GetScene());
    if (camera == nullptr) return;
    const platform::Camera::Ray ray = camera->ScreenPointToRay(GetInput().PointerPosition());
    const auto hit = platform::BoxCollider::Raycast(GetScene(), ray.origin, ray.direction, 100.0f);
    if (!hit) return;
    for (Cell& cell : cells_) {
        if (cell.holder != &hit->collider->Object()) continue;
        // Noted even when there is no audio player, so it tells which sound the click chose.
        lastSound_ = cell.sound;
        if (audio_ != nullptr) audio_->Play(cell.sound);
        if (cell.item != nullptr) {
            // Only items with an animator smile; the others just pop and sparkle.
            if (auto* animator = cell.item->GetComponent<platform::Animator>()) animator->CrossFade("Smile", 0.05f);
        }
        SceneObject* holder = cell.holder;
        if (burst_ != nullptr) {
            // A world position is used as a local one, which is right as long as the Gallery
            // object stays at the origin, unturned and unscaled. One unit less in z brings the
            // sparks in front of the item.
            burst_->Object().localPosition = holder->Position() + glm::vec3(0.0f, 0.0f, -1.0f);
            burst_->Emit(24);
        }
        // There is one handle for all cells, so an earlier pop is stopped before the next one
        // takes its place.
        StopRoutine(pop_);
        // The pop overwrites the holder's whole scale. Holders are given no scale of their own and
        // the size is set on the item inside, so the item keeps its proportions. The action
        // captures the holder's pointer and not `cell`, which lives in a list that a page change
        // empties.
        pop_ = AnimationExtensions::Animate(
            *this, [holder](float s) { holder->localScale = glm::vec3(s); }, 1.35f, 1.0f, 0.35f, 0.0f,
            Easing::Back::Out);
        break;
    }
}

}  // namespace quillmere
