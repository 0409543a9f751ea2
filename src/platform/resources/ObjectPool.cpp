/*
 * Recycles scene objects: a copy is built by the factory, handed out active, and on return reset,
 * deactivated and stacked for the next request. Both lists hold handles, so a copy that has gone
 * from the scene is skipped when its turn comes. Copies handed out with a kept reference can also
 * be returned or destroyed as a group.
 */
#include "platform/resources/ObjectPool.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace quillmere::platform {

// The lambda owns its copy of the name but refers to the loader, which it calls again whenever the
// pool runs empty.
ObjectPool::ObjectPool(std::string name, const Resources& resources, Scene& scene, int count)
    : ObjectPool(
          [name = std::move(name), &resources](Scene& into, SceneObject* parent) -> SceneObject& {
              if (SceneObject* copy = resources.Instantiate(name, into, parent)) return *copy;
              // The loader has logged what is missing; the game goes on with an empty object.
              return into.CreateObject(name, parent);
          },
          scene, count) {}

ObjectPool::ObjectPool(Resources::Factory factory, Scene& scene, int count)
    : scene_(scene), source_(std::move(factory)) {
    // Filling goes through Return, so new copies start in the same state as used ones. The parent
    // for disabled copies is still unset here, so these wait at the scene root.
    for (int i = 0; i < count; ++i) Return(Make());
}

SceneObject& ObjectPool::Make() {
    SceneObject& copy = source_(scene_, nullptr);
    copy.SetPosition(glm::vec3(0.0f));
    copy.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return copy;
}

SceneObject& ObjectPool::Get() {
    while (!pool_.empty()) {
        const Handle<SceneObject> handle = pool_.back();
        pool_.pop_back();
        SceneObject* copy = handle.Get();
        // Destroyed this frame counts as gone: it will be at the frame's end.
        if (copy == nullptr || copy->IsDestroyed()) continue;
        copy->SetActive(true);
        return *copy;
    }
    SceneObject& copy = Make();
    copy.SetActive(true);
    return copy;
}

SceneObject& ObjectPool::GetAndKeepReference() {
    SceneObject& copy = Get();
    references_.push_back(copy.GetHandle());
    return copy;
}

void ObjectPool::Return(SceneObject& copy) {
    const Handle<SceneObject> handle = copy.GetHandle();
    // A second entry for the same copy would let Get hand one object to two users.
    if (std::find(pool_.begin(), pool_.end(), handle) != pool_.end()) {
        Log::Error(copy.Name() + " is already on ObjectPool");
        return;
    }
    copy.SetParent(parentOfDisabledGameobjects.Get());
    copy.SetPosition(glm::vec3(0.0f));
    copy.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy.localScale = glm::vec3(1.0f);
    copy.SetActive(false);
    // Pushed only after deactivation, so code that runs while the copy is being switched off
    // cannot get it back from the pool.
    pool_.push_back(handle);
    references_.erase(std::remove(references_.begin(), references_.end(), handle), references_.end());
}

void ObjectPool::ReturnReferencesBackToPool() {
    // Return edits the list, so go over a copy of it.
    const std::vector<Handle<SceneObject>> references = references_;
    for (const Handle<SceneObject>& handle : references) {
        if (SceneObject* copy = handle.Get()) Return(*copy);
    }
    // Drops what Return did not remove, such as handles whose target no longer exists.
    references_.clear();
}

void ObjectPool::DestroyReferences() {
    for (const Handle<SceneObject>& handle : references_) {
        if (SceneObject* copy = handle.Get()) scene_.Destroy(*copy);
    }
    references_.clear();
}

void ObjectPool::DestroyPool() {
    for (const Handle<SceneObject>& handle : pool_) {
        if (SceneObject* copy = handle.Get()) scene_.Destroy(*copy);
    }
    pool_.clear();
}

void ObjectPool::DestroyAll() {
    DestroyReferences();
    DestroyPool();
}

}  // namespace quillmere::platform
