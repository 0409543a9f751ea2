#include "platform/core/TextAssets.h"

#include <cstdlib>
#include <mutex>

#include "platform/core/Files.h"

namespace quillmere {
namespace {

std::mutex rootMutex;
std::filesystem::path rootOverride;
std::uint64_t rootGeneration = 0;

std::filesystem::path SearchRoot() {
    if (const char* env = std::getenv("QUILLMERE_ASSETS"); env != nullptr && *env != '\0') return env;
    const auto dir = ExecutableDir();
    for (const auto& candidate :
         {dir / "assets", dir.parent_path() / "assets", dir.parent_path() / "share/quillmere/assets"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return dir / "assets";
}

}  // namespace

std::filesystem::path TextAssets::Root() {
    std::lock_guard lock(rootMutex);
    if (!rootOverride.empty()) return rootOverride;
    return SearchRoot();
}

void TextAssets::SetRoot(const std::filesystem::path& root) {
    std::lock_guard lock(rootMutex);
    rootOverride = root;
    ++rootGeneration;
}

std::uint64_t TextAssets::Generation() {
    std::lock_guard lock(rootMutex);
    return rootGeneration;
}

std::filesystem::path TextAssets::PathOf(std::string_view name) {
    // The level catalogue lives with the level tooling's files; every other
    // text resource is a JSON file named after it.
    if (name == "Levels") return Root() / "levels" / "Levels.json";
    return Root() / (std::string(name) + ".json");
}

std::optional<std::string> TextAssets::Load(std::string_view name) { return ReadTextFile(PathOf(name)); }

}  // namespace quillmere
