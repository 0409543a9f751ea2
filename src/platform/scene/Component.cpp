/*
 * Gives a component access to its scene's services and turns state changes into OnEnable and
 * OnDisable calls. The scene lookups follow object_ unchecked, so they need a component that is
 * already on an object.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace quillmere::platform {

Component* Component::CloneInto(SceneObject& /*object*/) const { return nullptr; }

Scene& Component::GetScene() const { return object_->GetScene(); }
const Time& Component::GetTime() const { return object_->GetScene().GetTime(); }
Input& Component::GetInput() const { return object_->GetScene().GetInput(); }

bool Component::IsDestroyed() const { return destroyRequested_ || object_->IsDestroyed(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Refresh();
}

void Component::Refresh() {
    const bool on = enabled_ && !destroyRequested_ && object_->ActiveInHierarchy();
    // Enabling a component under an inactive object changes nothing here; OnEnable waits for a
    // later Refresh that finds the object active.
    if (on == on_) return;
    // Stored before the callback, so a SetEnabled call made inside it compares against the new
    // state.
    on_ = on;
    if (on) {
        OnEnable();
    } else {
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { GetScene().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetScene().Routines().StopAll(*this); }

}  // namespace quillmere::platform
