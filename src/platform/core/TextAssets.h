#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// Text resources by name ("Levels"), read from one assets folder. Each
// program makes one at start-up and hands it to what reads resources; a tool
// or a test that wants another folder makes another.
class TextAssets final {
public:
    // The game's own assets folder: $QUILLMERE_ASSETS when set, otherwise the
    // first "assets" folder found beside the program or one level above it.
    static std::filesystem::path FindRoot();

    // Reads from the folder FindRoot() gives.
    TextAssets();
    explicit TextAssets(std::filesystem::path root);

    // The text of the resource, or std::nullopt when it does not exist.
    std::optional<std::string> Load(std::string_view name) const;

    // The file that holds the resource (whether or not it exists).
    std::filesystem::path PathOf(std::string_view name) const;

    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace quillmere
