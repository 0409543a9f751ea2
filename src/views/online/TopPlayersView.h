#pragma once

#include <optional>

#include "game/BaseView.h"
#include "online/WebRequest.h"
#include "platform/scene/RoutineHandle.h"
#include "views/widgets/RowList.h"
#include "webapi/LeaderboardFromApi.h"

namespace quillmere {

namespace platform {
class Button;
class RectTransform;
}  // namespace platform

// The best players by level, fetched once a run and kept: rank, avatar,
// name and level, the player's own row marked. It slides up from below
// the screen and back down.
class TopPlayersView final : public BaseView {
public:
    platform::RectTransform* safeArea = nullptr;  // "SafeArea", the part that slides
    RowList leaderboardEntries;  // copies of "LeaderboardEntry"
    platform::SceneObject* loadingSpinner = nullptr;  // "LoadingSpinner"
    platform::SceneObject* emptyText = nullptr;  // "EmptyText": said over a list with nobody on it
    platform::Button* closeButton = nullptr;  // "Close"
    std::optional<LeaderboardFromApi> globalLeaderboard;
    WebRequest loadingOperation;

    void Create() override;
    void Visible(bool visible, bool animate) override;
    // Shows the kept list, or asks for it.
    void Load();
    void UnLoad();
    void ShowEntries(const LeaderboardFromApi& lb);

private:
    // The distance the list slides: the screen's height, in canvas units.
    float SlideDistance() const;

    platform::RoutineHandle slide_;
};

}  // namespace quillmere
