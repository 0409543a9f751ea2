#pragma once

#include <string>
#include <vector>

#include "platform/resources/Resources.h"
#include "platform/scene/Handle.h"

namespace quillmere::platform {

class Scene;
class SceneObject;

// Copies of one resource kept for reuse, so that frequently shown objects
// (gems, glows, score pop-ups, hearts) are made once and then moved between
// the scene and the pool. A pool lives across frames and scene reloads: every
// copy is held by handle, so one destroyed by someone else (or by a reload)
// is noticed and skipped instead of reused. Copies are never destroyed by the
// pool during play; only the Destroy operations do that.
class ObjectPool final {
public:
    // Copies of the resource `name` (a log line and an empty stand-in object
    // when it is not registered). The loader and the scene must outlive the pool.
    ObjectPool(std::string name, const Resources& resources, Scene& scene, int count = 0);
    // Copies made by `factory`. Either way `count` copies are made at once
    // and wait in the pool.
    ObjectPool(Resources::Factory factory, Scene& scene, int count = 0);

    // Where returned copies wait (inactive); the scene root when unset or gone.
    Handle<SceneObject> parentOfDisabledGameobjects;

    // A copy, active, taken from the pool or newly made (at the origin with no
    // rotation, a root of the scene).
    SceneObject& Get();
    // Get, and remember the copy until it is returned.
    SceneObject& GetAndKeepReference();
    std::vector<Handle<SceneObject>> GetReferences() const { return references_; }
    void ClearReferences() { references_.clear(); }

    // Puts the copy back: under parentOfDisabledGameobjects, at the origin, no
    // rotation, local scale 1, inactive. A copy that is already in the pool is
    // left alone with the log line "<name> is already on ObjectPool".
    void Return(SceneObject& copy);
    void ReturnReferencesBackToPool();

    // Scene destruction is deferred to the end of the frame; the pool forgets
    // the copies at once.
    void DestroyReferences();
    void DestroyPool();
    void DestroyAll();

    // Copies waiting in the pool (destroyed ones included until Get meets them).
    std::size_t Count() const { return pool_.size(); }

private:
    SceneObject& Make();

    Scene& scene_;
    Resources::Factory source_;
    std::vector<Handle<SceneObject>> pool_;  // a stack: the last returned goes out first
    std::vector<Handle<SceneObject>> references_;  // handed out by GetAndKeepReference
};

}  // namespace quillmere::platform
