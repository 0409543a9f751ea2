#pragma once

#include <optional>
#include <string_view>

#include "game/BaseView.h"

namespace quillmere {

namespace platform {
class InputField;
class UiText;
}  // namespace platform

// The developer's panel (only with --debug): a level number and "Go" to
// make that the player's level, the previous and next level, and giving up
// the level in play. It sits in the top right corner over everything and is
// never hidden.
class DebugMenuView final : public BaseView {
public:
    platform::SceneObject* panel = nullptr;
    platform::InputField* levelInput = nullptr;
    platform::UiText* levelText = nullptr;  // what the field shows

    void Create() override;

    // The level number typed: digits only, at most four; none otherwise.
    static std::optional<int> TypedLevel(std::string_view text);
    void Go();

private:
    // The field shows the player's level again.
    void ShowLevel();
};

}  // namespace quillmere
