/*
 * Fills the band with pooled clouds at the start, then moves them every frame. A cloud that passes
 * the right edge is reused: it gets a new size, height and depth and starts again at the left, so
 * the list does not grow after Start.
 */
#include "animation/Clouds.h"

#include "platform/core/Random.h"
#include "platform/resources/ObjectPool.h"
#include "platform/scene/SceneObject.h"

namespace quillmere {

namespace {

glm::vec3 RandomSize() { return glm::vec3(Random::Shared().Range(0.8f, 1.4f)); }

// At `x`, with a random height and depth in the band.
void Place(platform::SceneObject& cloud, float x) {
    Random& random = Random::Shared();
    const float y = random.Range(3.0f, 7.0f);
    const float z = random.Range(35.0f, 42.0f);
    cloud.SetPosition({x, y, z});
}

}  // namespace

void Clouds::Start() {
    const int count = Random::Shared().Range(4, 8);
    // With four clouds h is 0, 0.25, 0.5 and 0.75, which spreads them evenly before the random
    // shift.
    for (int i = 0; i < count; ++i) CreateCloud(static_cast<float>(i) / static_cast<float>(count));
}

void Clouds::CreateCloud(float h) {
    platform::SceneObject& cloud = pool_.Get();
    cloud.localScale = RandomSize();
    // Maps h to the band and shifts it by up to one unit: h = 0.5 lands between −1 and 1.
    Place(cloud, Random::Shared().Range(-1.0f, 1.0f) + h * 2.0f * horizontal - horizontal);
    clouds.push_back(cloud.GetHandle());
}

void Clouds::Update() {
    const float dt = GetTime().frameTime;
    for (const auto& handle : clouds) {
        platform::SceneObject* cloud = handle.Get();
        if (cloud == nullptr) continue;
        glm::vec3 at = cloud->Position();
        // Dividing by the scale gives 0.125 units per second at 0.8 and about 0.07 at 1.4.
        at.x += 0.1f * dt / cloud->localScale.x;
        if (at.x <= horizontal) {
            cloud->SetPosition(at);
            continue;
        }
        cloud->localScale = RandomSize();
        Place(*cloud, -horizontal);
    }
}

}  // namespace quillmere
