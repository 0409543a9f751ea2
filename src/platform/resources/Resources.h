#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::platform {

struct Image;
class Scene;
class SceneObject;

// The resource loader: things made in code (models, sprites, effects) are
// registered under their resource names ("_Gems/1_crystal") and instantiated
// by name into a scene.
class Resources final {
public:
    // Builds one copy under `parent` (a root when null) and returns it.
    using Factory = std::function<SceneObject&(Scene& scene, SceneObject* parent)>;

    void Register(std::string name, Factory factory);
    bool Exists(std::string_view name) const;
    // Null, with the log line "Resource not found: <name>", when nothing has that name.
    SceneObject* Instantiate(std::string_view name, Scene& scene, SceneObject* parent = nullptr) const;
    std::vector<std::string> Names() const;  // in name order

    // Pictures by name, for layouts and sprite tags; null when unknown. A
    // picture still being made elsewhere is waited for when first asked for.
    using PictureJob = std::shared_future<std::shared_ptr<const Image>>;
    void RegisterSprite(std::string name, std::shared_ptr<const Image> image);
    void RegisterSprite(std::string name, PictureJob job);
    std::shared_ptr<const Image> Sprite(std::string_view name) const;
    // Numbered pictures for the inline sprite tags of texts ("<sprite=5>"),
    // by sheet name; a layout's texts use "Default" unless they name another.
    void RegisterSpriteSheet(std::string name, std::vector<std::shared_ptr<const Image>> sheet);
    const std::vector<std::shared_ptr<const Image>>* SpriteSheet(std::string_view name) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, PictureJob, std::less<>> sprites_;
    std::map<std::string, std::vector<std::shared_ptr<const Image>>, std::less<>> sheets_;
};

}  // namespace quillmere::platform
