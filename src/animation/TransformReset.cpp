/*
 * Saves the placement once and writes it back on each Reset, which does nothing until the first
 * enable.
 */
#include "animation/TransformReset.h"

#include "platform/scene/SceneObject.h"

namespace quillmere {

void TransformReset::OnEnable() {
    // Showing the object again must not save a placement that an animation has changed.
    if (remembered_) return;
    remembered_ = true;
    const platform::SceneObject& object = Object();
    initialPosition = object.localPosition;
    initialRotation = object.localRotation;
    initialScale = object.localScale;
}

void TransformReset::Reset() {
    if (!remembered_) return;
    platform::SceneObject& object = Object();
    object.localPosition = initialPosition;
    object.localRotation = initialRotation;
    object.localScale = initialScale;
}

}  // namespace quillmere
