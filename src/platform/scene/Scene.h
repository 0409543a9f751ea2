#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SlotTable.h"
#include "platform/scene/Time.h"

namespace quillmere::platform {

class AudioDevice;

// The tree of scene objects with its clock, input and routines. One scene
// lives for the whole program; a scene reload is Clear() followed by building
// the scene again, and every handle taken before it reads as gone.
class Scene final {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A copy of `original` and everything below it under `parent`: names,
    // placement, activation and every component that can be copied (see
    // Component::CloneInto); components that cannot are left out.
    SceneObject& Clone(const SceneObject& original, SceneObject* parent = nullptr);
    // Deferred to the end of the current frame (or of the next one when called
    // between frames): OnDisable and OnDestroy run then, routines on it stop,
    // its handles read as gone. Calling it again does nothing.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    const std::vector<SceneObject*>& Roots() const { return roots_; }
    // A root object by name, or a path from a root ("Canvas/Shop/Close").
    SceneObject* Find(std::string_view path) const;
    // The first object anywhere in the tree with this exact name.
    SceneObject* FindRecursive(std::string_view name) const;
    template <class T>
    T* FindComponent() const {
        for (Component* component : components_) {
            if (component == nullptr || component->destroyRequested_) continue;
            if (auto* typed = dynamic_cast<T*>(component)) return typed;
        }
        return nullptr;
    }

    // One frame of the game: the clock advances by `frameTime` seconds, then
    // Start, Update, the routines whose wait is over, LateUpdate, and last the
    // destruction of everything destroyed during the frame.
    void Frame(float frameTime);
    bool InFrame() const { return inFrame_; }

    // Destroys every object at once (OnDisable/OnDestroy, routines stopped)
    // and leaves an empty scene; the clock keeps running. Not to be called
    // from inside Frame (the frame loop defers a reload to the frame's end).
    void Clear();

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Input& GetInput() { return input_; }
    const Input& GetInput() const { return input_; }
    RoutineScheduler& Routines() { return routines_; }
    const SlotTable& Slots() const { return slots_; }
    std::size_t ObjectCount() const { return objectCount_; }

    // The sound device the audio components play through (none: silent).
    AudioDevice* GetAudioDevice() const { return audioDevice_; }
    void SetAudioDevice(AudioDevice* device) { audioDevice_ = device; }

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& component);
    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);
    void FlushDestroyed();
    void StopRoutinesBelow(SceneObject& object);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);

    Time time_;
    Input input_;
    SlotTable slots_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // each knows its place (storageIndex_)
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;  // in order of addition; null once gone
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::size_t objectCount_ = 0;
    AudioDevice* audioDevice_ = nullptr;
    bool inFrame_ = false;
};

}  // namespace quillmere::platform
