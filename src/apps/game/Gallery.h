#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/render/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Component.h"

namespace quillmere {

class AudioPlayer;

// The art pages, to judge the resources as a player sees them. The left and
// right arrow keys (or A and D) turn the pages:
//   1 every board resource in a grid, slowly turning; a click on one pops it
//     and plays its sound;
//   2 the eggs and the dragons, the shattered egg, the shadow and the
//     progress bar (a click on a dragon makes it smile);
//   3 the dragons' states, and an egg hatching;
//   4 the goals above a board, as the game frames them;
//   5 the board's effects: glows, sparkles, explosion, smoke, portal burst,
//     the zap, score texts, ice breaking, the lock opening, the swipe hint;
//   6 the celebration over the goals: confetti, sparkle, the play burst;
//   7 the pictures of inline sprite tags;
//   8 the chests (their lids swinging as the chest screen swings them), the
//     reward star, the time and new-flower bubbles and the meta effects;
//   9, 10 the fifty flowers, falling asleep and waking in turn;
//  11 the flowers' picker pictures;
//  12 the night sky over a sleeping garden;
//  13 the logo, its letters hopping, spinning and swelling, and the avatars.
class Gallery final : public platform::Component {
public:
    static constexpr int PAGE_COUNT = 13;

    // Builds the camera, the page (1 … PAGE_COUNT) and the player into `scene`.
    static Gallery& Build(platform::Scene& scene, const platform::Resources& resources, AudioPlayer* audio,
                          int page = 1);

    struct Cell {
        std::string resource;
        std::string sound;
        platform::SceneObject* holder = nullptr;
        platform::SceneObject* item = nullptr;
    };
    // The page's items that answer a click.
    const std::vector<Cell>& Cells() const { return cells_; }
    // The event the last click played (empty before any).
    const std::string& LastSound() const { return lastSound_; }
    int Page() const { return page_; }
    // Shows another page; numbers past either end wrap round.
    void ShowPage(int page);

protected:
    void Update() override;

private:
    friend struct GalleryPage;
    // Something a page does again and again: first after `next` seconds on
    // the page, then every `every` seconds; or every frame (every = 0).
    struct Repeat {
        float every = 0.0f;
        float next = 0.0f;
        std::function<void(float pageTime)> action;
    };

    void Click();

    const platform::Resources* resources_ = nullptr;
    std::vector<Cell> cells_;
    std::vector<Repeat> repeats_;
    AudioPlayer* audio_ = nullptr;
    std::string lastSound_;
    platform::RoutineHandle pop_;
    platform::ParticleSystem* burst_ = nullptr;
    platform::SceneObject* content_ = nullptr;
    int page_ = 1;
    float pageTime_ = 0.0f;
    float spin_ = 0.5f;  // how far the page's items turn each way (radians)
};

}  // namespace quillmere
