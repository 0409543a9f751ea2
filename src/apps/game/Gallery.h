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

// The art pages, where the look is judged. The first shows every board
// resource in a grid, slowly turning; a click on one pops it and plays its
// sound. The left and right arrow keys, or a click on the title, turn the
// pages.
class Gallery final : public platform::Component {
public:
    // Builds the camera, the first page and the player into `scene`.
    static Gallery& Build(platform::Scene& scene, const platform::Resources& resources, AudioPlayer* audio);

    // A page: its title, and what it puts under its own object.
    struct Page {
        std::string title;
        std::function<void(Gallery& gallery, platform::SceneObject& page)> build;
    };
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int CurrentPage() const { return page_; }
    // Any number turns round to a page (−1 is the last).
    void ShowPage(int index);
    const platform::Resources& GetResources() const { return *resources_; }

    struct Cell {
        std::string resource;
        std::string sound;
        platform::SceneObject* holder = nullptr;
        platform::SceneObject* item = nullptr;
    };
    const std::vector<Cell>& Cells() const { return cells_; }
    // The event the last click played (empty before any).
    const std::string& LastSound() const { return lastSound_; }

protected:
    void Update() override;

private:
    void BuildBoardPage(platform::SceneObject& page);

    const platform::Resources* resources_ = nullptr;
    std::vector<Page> pages_;
    int page_ = 0;
    platform::SceneObject* pageObject_ = nullptr;
    platform::SceneObject* title_ = nullptr;
    std::vector<Cell> cells_;
    AudioPlayer* audio_ = nullptr;
    std::string lastSound_;
    platform::RoutineHandle pop_;
    platform::ParticleSystem* burst_ = nullptr;
};

}  // namespace quillmere
