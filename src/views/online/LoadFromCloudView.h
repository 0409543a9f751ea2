#pragma once

#include <functional>

#include "online/OnlineHost.h"
#include "views/widgets/PopupView.h"

namespace quillmere {

// Offers a cloud game that has come further than the one on this device.
// Closing it once warns that the cloud game will be lost; closing it again
// keeps the local game. Loading replaces the local game at any time.
class LoadFromCloudView final : public PopupView, public ILoadFromCloudView {
public:
    platform::Button* loadCloudSavedGameButton = nullptr;  // "LoadCloudSaveButton"

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void Open(const GameData& storedGame, std::function<void()> loadFromCloud) override;
};

}  // namespace quillmere
