#pragma once

#include <string>
#include <vector>

#include "platform/render/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Component.h"

namespace quillmere {

class AudioPlayer;

// The art page: every board resource in a grid, slowly turning; a click on
// one pops it and plays its sound.
class Gallery final : public platform::Component {
public:
    // Builds the camera, the grid and the player into `scene`.
    static Gallery& Build(platform::Scene& scene, const platform::Resources& resources, AudioPlayer* audio);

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
    std::vector<Cell> cells_;
    AudioPlayer* audio_ = nullptr;
    std::string lastSound_;
    platform::RoutineHandle pop_;
    platform::ParticleSystem* burst_ = nullptr;
};

}  // namespace quillmere
