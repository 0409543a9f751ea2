#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SlotTable.h"

namespace quillmere::platform {

class Scene;

// A named object of the scene tree with its placement (local position,
// rotation and scale relative to its parent) and its components. Objects are
// made and destroyed by their Scene; Destroy takes effect at the end of the
// frame, so an object destroyed during a frame can still be reached until then.
class SceneObject final {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& GetScene() const { return *scene_; }
    Handle<SceneObject> GetHandle() const { return Handle<SceneObject>(slots_, key_, const_cast<SceneObject*>(this)); }

    // Tree. SetParent(nullptr) makes a root; with `worldPositionStays` the
    // world placement is kept, otherwise the local one.
    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // The direct child with this name, or a path of names ("Panel/Close").
    SceneObject* Find(std::string_view path) const;
    // The first object below this one (depth first, children in order, active
    // or not) with this exact name; null when there is none.
    SceneObject* FindRecursive(std::string_view name) const;

    // Activation: its own flag, and whether it and all its parents are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy was called on it or a parent.
    bool IsDestroyed() const;

    // Placement relative to the parent.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::vec3 Position() const;  // world position
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;  // world rotation
    void SetRotation(const glm::quat& world);
    glm::vec3 LossyScale() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Components. AddComponent calls OnEnable at once when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (component->destroyRequested_) continue;
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : components_) {
            if (component->destroyRequested_) continue;
            if (auto* typed = dynamic_cast<T*>(component.get())) result.push_back(typed);
        }
        return result;
    }
    // This object first, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (SceneObject* child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    SceneObject(Scene& scene, const SlotTable* slots, SlotTable::Key key, std::string name);

    void Attach(std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy below this object after a change and
    // tells the components.
    void RefreshActive();

    Scene* scene_;
    const SlotTable* slots_;
    SlotTable::Key key_;
    std::string name_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    std::size_t storageIndex_ = 0;  // place in the scene's object list
};

}  // namespace quillmere::platform
