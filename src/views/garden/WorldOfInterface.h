#pragma once

#include <glm/vec3.hpp>

namespace quillmere {

namespace platform {
class RectTransform;
}

// Where an interface element shows, as a world point `distance` units in
// front of the main camera (nearer than the canvas plane draws over it), and
// the world size of a length of its canvas.
namespace meta {
glm::vec3 WorldPoint(const platform::RectTransform& element, float distance);
float WorldSize(const platform::RectTransform& element, float canvasUnits);
}  // namespace meta

}  // namespace quillmere
