/*
 * Keeps one node of the tree: its links to parent and children, its activation, its components and
 * its placement. World placement is computed by walking up the parents on each call and is not
 * cached, so a write to a local field shows at once in everything below. activeInHierarchy_ is
 * stored instead, and RefreshActive must carry each change down the tree. A node without a parent
 * lives in the scene's root list, which the sibling methods treat like a child list.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Scene.h"

namespace quillmere::platform {

SceneObject::SceneObject(Scene& scene, const SlotTable* slots, SlotTable::Key key, std::string name)
    : scene_(&scene), slots_(slots), key_(key), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::IsDestroyed() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (object->destroyRequested_) return true;
    }
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (const SceneObject* up = parent; up != nullptr; up = up->parent_) {
        if (up == this) return;  // would make a cycle
    }
    // World values are read while parent_ is still the old one, because all three getters go
    // through it.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        scene_->RemoveRoot(*this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    } else {
        scene_->AddRoot(*this);
    }
    if (worldPositionStays) {
        // With the new parent linked, the setters turn the saved world values into local ones.
        // Scale is divided per axis: a world scale of 2 under a parent scale of 4 becomes 0.5. On
        // an axis where the parent scale is 0 the world value is stored as it is, avoiding a
        // division by zero.
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = parent_ != nullptr ? parent_->LossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i) localScale[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
    }
    RefreshActive();
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts places after the object has been taken out, so it is the final position. In A,
// B, C, moving A to 2 leaves B, C and then gives B, C, A. Out of range values clamp: -1 goes
// first, 9 goes last.
void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// Larger than any real list but still within int, so the clamp in SetSiblingIndex turns it into
// the end.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }

// Goes down one name at a time and takes the first child that matches, without turning back if a
// later name is missing below it. An empty path leaves current at this object and gives null.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->children_) {
            if (child->name_ == name) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::FindRecursive(std::string_view name) const {
    for (SceneObject* child : children_) {
        if (child->name_ == name) return child;
        if (SceneObject* found = child->FindRecursive(name)) return found;
    }
    return nullptr;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    const bool active = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    // Stopping here is enough, because what lies below depends on this object only through
    // activeInHierarchy_. Clearing activeSelf_ under an inactive parent therefore tells no
    // component anything.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    // Copies: callbacks may add components or reparent children.
    std::vector<Component*> components;
    components.reserve(components_.size());
    for (const auto& component : components_) components.push_back(component.get());
    for (Component* component : components) {
        // Routines end before the component is told, so none is left waiting on a host that went
        // inactive.
        if (!active) scene_->Routines().StopAll(*component);
        component->Refresh();
    }
    const std::vector<SceneObject*> children = children_;
    for (SceneObject* child : children) child->RefreshActive();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // Owner, storage and key are all in place before Refresh, since that may run OnEnable, which
    // can already ask for the object, the scene or a handle.
    added.object_ = this;
    components_.push_back(std::move(component));
    scene_->Register(added);
    added.Refresh();
}

// Translation times rotation times scale, so a point is scaled first, then turned, then moved.
glm::mat4 SceneObject::LocalMatrix() const {
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), localPosition);
    matrix *= glm::mat4_cast(localRotation);
    return glm::scale(matrix, localScale);
}

glm::mat4 SceneObject::LocalToWorld() const {
    return parent_ != nullptr ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

glm::vec3 SceneObject::Position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition) : localPosition;
}

void SceneObject::SetPosition(const glm::vec3& world) {
    localPosition = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
}

glm::quat SceneObject::Rotation() const {
    return parent_ != nullptr ? parent_->Rotation() * localRotation : localRotation;
}

void SceneObject::SetRotation(const glm::quat& world) {
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left; quaternion products do not commute.
    localRotation = parent_ != nullptr ? glm::inverse(parent_->Rotation()) * world : world;
}

// A product per axis that leaves rotations out, so below a turned and unevenly scaled parent it
// only approximates the real stretch.
glm::vec3 SceneObject::LossyScale() const {
    return parent_ != nullptr ? parent_->LossyScale() * localScale : localScale;
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

}  // namespace quillmere::platform
