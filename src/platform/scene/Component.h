#pragma once

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/RoutineHandle.h"
#include "platform/scene/SlotTable.h"
#include "platform/scene/Time.h"

namespace quillmere::platform {

class Input;
class Scene;
class SceneObject;

// A behaviour on a scene object. The frame loop calls its callbacks while it
// is enabled and its object is active in the hierarchy:
//   OnEnable   when it becomes both (also right after AddComponent);
//   Start      once, before its first Update;
//   Update     every frame, then routines resume, then
//   LateUpdate every frame;
//   OnDisable  when it stops being both;
//   OnDestroy  at the end of the frame in which it (or its object) was destroyed.
// Routines started on a component run until they end, are stopped, or the
// component's object goes inactive or is destroyed; disabling the component
// alone does not stop them. A destroyed component gets no more per-frame
// callbacks, only OnDisable and OnDestroy at the end of the frame.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    // For Scene::Clone: adds a copy of this component, with all its
    // settings, to `object` and returns it. The default adds nothing: a
    // component that can be copied says so by overriding this (usually as
    // `return &object.AddComponent<T>(*this);`).
    virtual Component* CloneInto(SceneObject& object) const;

    SceneObject& Object() const { return *object_; }
    Scene& GetScene() const;
    const Time& GetTime() const;
    Input& GetInput() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return on_; }
    // Destroy was called on it or its object; it goes at the end of the frame.
    bool IsDestroyed() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T = Component>
    Handle<T> GetHandle() const {
        return Handle<T>(slots_, key_, static_cast<T*>(const_cast<Component*>(this)));
    }

protected:
    // A copy has the original's settings (and whether it is enabled) but is
    // a new component: on no object until it is added, not started, with no
    // routines.
    Component(const Component& other) : enabled_(other.enabled_) {}

    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class SceneObject;
    friend class RoutineScheduler;

    // Calls OnEnable or OnDisable when the enabled-and-active state changed.
    void Refresh();

    SceneObject* object_ = nullptr;
    const SlotTable* slots_ = nullptr;
    SlotTable::Key key_{};
    bool enabled_ = true;
    bool on_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    int routineCount_ = 0;
};

}  // namespace quillmere::platform
