#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::platform {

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

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace quillmere::platform
