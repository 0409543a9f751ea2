#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// Text resources by name ("Levels"), read from the game's assets folder.
// The folder is $QUILLMERE_ASSETS when set, otherwise the first "assets"
// folder found beside the program or one level above it.
class TextAssets final {
public:
    // The text of the resource, or std::nullopt when it does not exist.
    static std::optional<std::string> Load(std::string_view name);

    // The file that holds the resource (whether or not it exists).
    static std::filesystem::path PathOf(std::string_view name);

    static std::filesystem::path Root();
    // Points the loader at another assets folder (tools and tests); an empty
    // path goes back to the search above.
    static void SetRoot(const std::filesystem::path& root);
    // Goes up with every SetRoot, so that whoever keeps what it made of a
    // resource knows when to read it again.
    static std::uint64_t Generation();
};

}  // namespace quillmere
