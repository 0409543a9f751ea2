#pragma once

#include <optional>
#include <string>

namespace quillmere {

namespace platform {
class Button;
class Resources;
class SceneObject;
class UiImage;
}  // namespace platform

// One card of the flower picker: an unlocked kind's picture, or a locked
// card (no id) showing its lock.
class FlowerCard final {
public:
    // The parts of `object` (a copy of the picker's template): "Middle",
    // "Highlight" (hidden here), "Lock" and the button on the card itself.
    FlowerCard(std::optional<std::string> id, platform::SceneObject& object, const platform::Resources* pictures);

    std::optional<std::string> id;
    platform::SceneObject* object = nullptr;
    platform::UiImage* middle = nullptr;
    platform::UiImage* highlight = nullptr;
    platform::SceneObject* lock = nullptr;
    platform::Button* button = nullptr;

    bool hasId() const { return id.has_value(); }
    // An id shows the kind's picture; none shows the lock.
    void SetId(std::optional<std::string> flowerId);

private:
    const platform::Resources* pictures_ = nullptr;
};

}  // namespace quillmere
