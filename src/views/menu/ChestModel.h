#pragma once

namespace quillmere {

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

// The level chest waiting at the end of the menu's progress bar: a small
// wooden chest with a domed lid, gold bands and a lock, about one unit
// wide, its front towards the camera.
class ChestModel final {
public:
    static platform::SceneObject& Create(platform::Scene& scene, platform::SceneObject* parent);
};

}  // namespace quillmere
