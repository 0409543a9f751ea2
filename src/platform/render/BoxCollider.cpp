/*
 * Finds the nearest active box along a ray by gathering the colliders of the scene tree and
 * testing each in its own local space. There the box is aligned to the axes however its object is
 * turned, so each axis can be tested separately.
 */
#include "platform/render/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/scene/Scene.h"

namespace quillmere::platform {
namespace {

void Collect(const SceneObject& object, std::vector<BoxCollider*>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.ActiveInHierarchy()) return;
    for (BoxCollider* collider : object.GetComponents<BoxCollider>()) {
        if (collider->IsActiveAndEnabled()) out.push_back(collider);
    }
    for (const SceneObject* child : object.Children()) Collect(*child, out);
}

}  // namespace

std::optional<BoxCollider::Hit> BoxCollider::Raycast(const Scene& scene, const glm::vec3& origin,
                                                     const glm::vec3& direction, float maxDistance) {
    const float length = glm::length(direction);
    if (length <= 0.0f) return std::nullopt;
    const glm::vec3 dir = direction / length;
    std::vector<BoxCollider*> colliders;
    for (const SceneObject* root : scene.Roots()) Collect(*root, colliders);

    std::optional<Hit> best;
    for (BoxCollider* collider : colliders) {
        // Slab test in the collider's local space; distances scale back to world units.
        const glm::mat4 toLocal = glm::inverse(collider->Object().LocalToWorld());
        const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
        // The 0 in w keeps translation out of the direction. d must not be normalised: under a
        // scale of 2 its length is 0.5, so a face 1 local unit away is reached at t = 2, the world
        // distance.
        const glm::vec3 d = glm::vec3(toLocal * glm::vec4(dir, 0.0f));
        const glm::vec3 low = collider->center - collider->size * 0.5f;
        const glm::vec3 high = collider->center + collider->size * 0.5f;
        float enter = -std::numeric_limits<float>::infinity();
        float leave = std::numeric_limits<float>::infinity();
        bool miss = false;
        for (int axis = 0; axis < 3 && !miss; ++axis) {
            // A ray parallel to these two faces misses if it starts outside them; otherwise this
            // axis sets no limit.
            if (std::fabs(d[axis]) < 1e-12f) {
                miss = o[axis] < low[axis] || o[axis] > high[axis];
                continue;
            }
            float t0 = (low[axis] - o[axis]) / d[axis];
            float t1 = (high[axis] - o[axis]) / d[axis];
            if (t0 > t1) std::swap(t0, t1);
            // The box is hit where the intervals of all axes overlap: 2 to 5 and 3 to 6 leave 3 to
            // 5, while 2 to 5 and 6 to 8 leave nothing.
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            miss = enter > leave;
        }
        // A negative leave means the box lies behind the origin.
        if (miss || leave < 0.0f) continue;
        const float t = std::max(enter, 0.0f);  // local t equals world t: d is the world direction mapped
        const glm::vec3 point = origin + dir * t;
        const float distance = glm::length(point - origin);
        if (distance > maxDistance) continue;
        if (!best || distance < best->distance) best = Hit{collider, distance, point};
    }
    return best;
}

}  // namespace quillmere::platform
