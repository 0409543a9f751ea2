#pragma once

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace quillmere::parts {

// Views find their parts by name in a layout, which may lack one: these
// helpers then do nothing, so a missing part never stops a view.

template <class T>
T* Of(platform::SceneObject* object) {
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

inline void Show(platform::SceneObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

// The object a part (a button, a text) is on.
template <class T>
void Show(T* part, bool shown) {
    if (part != nullptr) part->Object().SetActive(shown);
}

inline void Pressable(platform::Button* button, bool pressable) {
    if (button != nullptr) button->interactable = pressable;
}

}  // namespace quillmere::parts
