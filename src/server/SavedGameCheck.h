#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere::server {

// Decides whether a text is a saved game the game can load, before an
// operator grants it.
class SavedGameCheck {
public:
    virtual ~SavedGameCheck() = default;
    // Nullopt when `text` is a saved game, otherwise why not.
    virtual std::optional<std::string> Problem(std::string_view text) const = 0;
};

// The game's own reader decides (GameData::CheckSavedGame), after the
// server's limit on nesting.
class GameDataSavedGameCheck final : public SavedGameCheck {
public:
    std::optional<std::string> Problem(std::string_view text) const override;
};

}  // namespace quillmere::server
