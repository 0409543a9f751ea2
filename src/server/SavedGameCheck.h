#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere::server {

// Decides whether a text is a saved game the game can load, before an
// operator grants it. The progress library's reader takes this place once it
// exists; until then JsonSavedGameCheck checks the outer form.
class SavedGameCheck {
public:
    virtual ~SavedGameCheck() = default;
    // Nullopt when `text` is a saved game, otherwise why not.
    virtual std::optional<std::string> Problem(std::string_view text) const = 0;
};

// A saved game is one JSON object with an integer "level" of at least 1.
class JsonSavedGameCheck final : public SavedGameCheck {
public:
    std::optional<std::string> Problem(std::string_view text) const override;
};

}  // namespace quillmere::server
