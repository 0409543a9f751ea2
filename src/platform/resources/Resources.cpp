/*
 * Keeps three separate name tables: factories that build objects, single pictures and picture
 * sheets. Registering a name again replaces its entry. A picture is stored as a shared future even
 * when it is ready, so lookups treat finished and pending ones alike. Of the lookups, only
 * instantiating logs an unknown name.
 */
#include "platform/resources/Resources.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace quillmere::platform {

void Resources::Register(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }

bool Resources::Exists(std::string_view name) const { return factories_.find(name) != factories_.end(); }

SceneObject* Resources::Instantiate(std::string_view name, Scene& scene, SceneObject* parent) const {
    const auto it = factories_.find(name);
    if (it == factories_.end()) {
        Log::Error("Resource not found: " + std::string(name));
        return nullptr;
    }
    return &it->second(scene, parent);
}

std::vector<std::string> Resources::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories_) names.push_back(name);
    return names;
}

// Wraps the finished image in an already fulfilled future, so Sprite gets it without waiting.
void Resources::RegisterSprite(std::string name, std::shared_ptr<const Image> image) {
    std::promise<std::shared_ptr<const Image>> made;
    made.set_value(std::move(image));
    RegisterSprite(std::move(name), made.get_future().share());
}

void Resources::RegisterSprite(std::string name, PictureJob job) { sprites_[std::move(name)] = std::move(job); }

std::shared_ptr<const Image> Resources::Sprite(std::string_view name) const {
    const auto it = sprites_.find(name);
    // Blocks until the job is done, and rethrows if the job ended with an exception. The shared
    // future keeps its result, so later calls return the same image.
    return it != sprites_.end() ? it->second.get() : nullptr;
}

void Resources::RegisterSpriteSheet(std::string name, std::vector<std::shared_ptr<const Image>> sheet) {
    sheets_[std::move(name)] = std::move(sheet);
}

// The pointer refers to the stored sheet: adding other names leaves it valid, while registering
// this name again changes the list behind it.
const std::vector<std::shared_ptr<const Image>>* Resources::SpriteSheet(std::string_view name) const {
    const auto it = sheets_.find(name);
    return it != sheets_.end() ? &it->second : nullptr;
}

}  // namespace quillmere::platform
