/*
 * Owns the object tree and drives it frame by frame: the clock moves first, then component
 * callbacks and due routines run, and queued destruction comes last. Destroying something only
 * flags it, queues a handle and stops its routines; the flush at the end of the frame runs the
 * callbacks and frees the memory. Objects are owned by one flat list, while parent and child links
 * are plain pointers that must be undone before an object is freed. Components belong to their
 * object and are also listed here in order of addition for the frame passes.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

namespace quillmere::platform {

// The scheduler keeps a reference to time_, which is declared before it and therefore outlives it.
Scene::Scene() : routines_(time_) {}

// Clearing here lets the OnDestroy callbacks run while the scene's members still exist.
Scene::~Scene() { Clear(); }

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    const SlotTable::Key key = slots_.Add();
    std::unique_ptr<SceneObject> owned(new SceneObject(*this, &slots_, key, std::move(name)));
    SceneObject& object = *owned;
    object.storageIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    ++objectCount_;
    if (parent != nullptr) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
        // A new object's own flag is true, so the parent's state alone decides whether it is
        // active in the tree.
        object.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&object);
    }
    return object;
}

SceneObject& Scene::Clone(const SceneObject& original, SceneObject* parent) {
    SceneObject& copy = CreateObject(original.Name(), parent);
    copy.localPosition = original.localPosition;
    copy.localRotation = original.localRotation;
    copy.localScale = original.localScale;
    for (const auto& component : original.Components()) {
        if (!component->IsDestroyed()) component->CloneInto(copy);
    }
    for (const SceneObject* child : original.Children()) {
        if (!child->IsDestroyed()) Clone(*child, &copy);
    }
    // The copy's own flag is set last, once its components and children are in place.
    copy.SetActive(original.ActiveSelf());
    return copy;
}

void Scene::Register(Component& component) {
    component.slots_ = &slots_;
    component.key_ = slots_.Add();
    components_.push_back(&component);
}

void Scene::AddRoot(SceneObject& object) { roots_.push_back(&object); }

void Scene::RemoveRoot(SceneObject& object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

void Scene::Destroy(SceneObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    // A handle is queued rather than a pointer: if a parent's destruction removes the object
    // first, the handle reads null and the flush skips it.
    destroyObjects_.push_back(object.GetHandle());
    StopRoutinesBelow(object);
}

void Scene::StopRoutinesBelow(SceneObject& object) {
    // Routines of a destroyed host end at once, not at the end of the frame.
    for (const auto& component : object.components_) routines_.StopAll(*component);
    for (SceneObject* child : object.children_) StopRoutinesBelow(*child);
}

void Scene::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyComponents_.push_back(component.GetHandle());
    routines_.StopAll(component);
}

SceneObject* Scene::Find(std::string_view path) const {
    // "Canvas/Shop/Close" splits into the root name "Canvas" and the rest "Shop/Close". Only the
    // first root with a matching name is searched, even if a later one has the same name.
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name_ != rootName) continue;
        if (slash == std::string_view::npos) return root;
        return root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

SceneObject* Scene::FindRecursive(std::string_view name) const {
    for (SceneObject* root : roots_) {
        if (root->name_ == name) return root;
        if (SceneObject* found = root->FindRecursive(name)) return found;
    }
    return nullptr;
}

void Scene::Frame(float frameTime) {
    inFrame_ = true;
    time_.frameTime = frameTime;
    time_.runningTime += static_cast<double>(frameTime);
    ++time_.frameCount;

    // Components added during a pass wait for the next frame.
    std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component == nullptr || !component->on_ || component->started_ || component->IsDestroyed()) continue;
        // Set before the call, so a component starts once and already takes part in this frame's
        // Update pass.
        component->started_ = true;
        component->Start();
    }
    // The new count may include components added by Start, but their started_ is still false, so
    // the pass skips them.
    count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component == nullptr || !component->on_ || !component->started_ || component->IsDestroyed()) continue;
        component->Update();
    }
    // Runs after the clock has moved, so waits are measured against this frame's time, and before
    // LateUpdate, which sees what the routines changed.
    routines_.ResumeDue();
    count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component == nullptr || !component->on_ || !component->started_ || component->IsDestroyed()) continue;
        component->LateUpdate();
    }
    FlushDestroyed();
    inFrame_ = false;
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The queue is taken out first because callbacks may add to it during the loop; clear()
        // then makes the moved-from vector reliably empty.
        const std::vector<Handle<Component>> components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (const Handle<Component>& handle : components) {
            if (Component* component = handle.Get()) DestroyComponentNow(*component);
        }
        const std::vector<Handle<SceneObject>> objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (const Handle<SceneObject>& handle : objects) {
            if (SceneObject* object = handle.Get()) DestroyNow(*object);
        }
    }
    // Destroyed components leave null entries, which are removed here in one go after all
    // callbacks have run.
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
}

void Scene::DestroyComponentNow(Component& component) {
    routines_.StopAll(component);
    // A component reached through its object's destruction may not have been flagged itself yet.
    component.destroyRequested_ = true;
    component.Refresh();  // OnDisable when it was on
    component.OnDestroy();
    routines_.StopAll(component);  // OnDestroy must not leave routines behind
    // The key is released only after the callbacks, so handles to the component still resolve
    // inside OnDisable and OnDestroy. A routine left behind would keep a pointer to a freed host.
    slots_.Remove(component.key_);
    std::replace(components_.begin(), components_.end(), &component, static_cast<Component*>(nullptr));
    auto& owned = component.object_->components_;
    const auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
    // Erasing the owning pointer frees the component; the reference must not be used after this.
    if (it != owned.end()) owned.erase(it);
}

void Scene::DestroyNow(SceneObject& object) {
    object.destroyRequested_ = true;
    // Children first, last to first, so each detaches from a living parent.
    while (!object.children_.empty()) DestroyNow(*object.children_.back());
    while (!object.components_.empty()) DestroyComponentNow(*object.components_.back());
    // Each destroyed child removes itself from its parent's list here, which is what ends the
    // parent's loop over its children.
    if (object.parent_ != nullptr) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    } else {
        RemoveRoot(object);
    }
    slots_.Remove(object.key_);
    // Swap-remove from the owning list.
    const std::size_t index = object.storageIndex_;
    // With five objects and index 1, the object at 4 moves to 1 and records its new place;
    // pop_back() then frees the destroyed one. The last object needs no swap.
    if (index + 1 != objects_.size()) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->storageIndex_ = index;
    }
    objects_.pop_back();
    --objectCount_;
}

void Scene::Clear() {
    // Destroy only queues the roots, so it does not itself remove entries from the list being
    // walked; the flush does that.
    for (SceneObject* root : roots_) Destroy(*root);
    FlushDestroyed();
    routines_.StopEverything();
    destroyObjects_.clear();
    destroyComponents_.clear();
}

}  // namespace quillmere::platform
