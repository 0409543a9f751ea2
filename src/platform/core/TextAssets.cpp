#include "platform/core/TextAssets.h"

#include <cstdlib>

#include "platform/core/Files.h"

namespace quillmere {

std::filesystem::path TextAssets::FindRoot() {
    if (const char* env = std::getenv("QUILLMERE_ASSETS"); env != nullptr && *env != '\0') return env;
    const auto dir = ExecutableDir();
    for (const auto& candidate :
         {dir / "assets", dir.parent_path() / "assets", dir.parent_path() / "share/quillmere/assets"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return dir / "assets";
}

TextAssets::TextAssets() : root_(FindRoot()) {}

TextAssets::TextAssets(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path TextAssets::PathOf(std::string_view name) const {
    // The level catalogue lives with the level tooling's files; every other
    // text resource is a JSON file named after it.
    if (name == "Levels") return root_ / "levels" / "Levels.json";
    return root_ / (std::string(name) + ".json");
}

std::optional<std::string> TextAssets::Load(std::string_view name) const { return ReadTextFile(PathOf(name)); }

}  // namespace quillmere
