#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace quillmere {

namespace platform {
class ObjectPool;
}

// Four to seven clouds far behind the board, drifting right (big ones more
// slowly) and coming back in from the left once past the edge.
class Clouds final : public platform::Component {
public:
    static constexpr float horizontal = 10.0f;  // the clouds' band is −horizontal … horizontal wide

    // The pool must outlive the component.
    explicit Clouds(platform::ObjectPool& cloudsPool) : pool_(cloudsPool) {}

    std::vector<platform::Handle<platform::SceneObject>> clouds;

    // A cloud at h (0 … 1) across the band, from the pool.
    void CreateCloud(float h);

protected:
    void Start() override;
    void Update() override;

private:
    platform::ObjectPool& pool_;
};

}  // namespace quillmere
