#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "webapi/DailyCupRecords.h"
#include "online/WebRequest.h"
#include "platform/scene/Component.h"

namespace quillmere {

class Game;

namespace platform {
class Button;
class UiText;
}  // namespace platform

// The menu's entry to the day's cup ("DailyCupButton"): the time left and
// whether the player has played it today; pressed, the cup opens as a
// tournament. Offline, or with no cup open, it says so and opens nothing.
class DailyCupEntry final : public platform::Component {
public:
    static constexpr const char* OFFLINE = "Offline";
    static constexpr const char* NO_CUP = "No cup today";
    static constexpr const char* LOOKING = "Looking for today's cup";
    static constexpr const char* NEEDS_CONNECTION = "The daily cup needs a connection.";
    static constexpr const char* NO_CUP_TODAY = "There is no daily cup today.";
    // The cup is asked for again after this long on the menu.
    static constexpr double REFRESH_SECONDS = 300.0;

    Game* game = nullptr;
    platform::Button* button = nullptr;
    platform::UiText* info = nullptr;

    // Finds the entry's parts under `object` and binds its button.
    void Bind(Game& owner);
    // The menu came on top: asks the back end for today's cup when the
    // answer is missing or old.
    void Refresh(bool force = false);
    // The line under the title: "Played today · 3 h 05 min left", ...
    static std::string InfoText(bool answered, const std::optional<DailyCupFromApi>& cup, bool playedToday,
                                std::int64_t secondsLeft);
    const std::optional<DailyCupFromApi>& cup() const { return cup_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Pressed();
    void ShowInfo();
    std::int64_t SecondsLeft() const;

    WebRequest request_;
    bool answered_ = false;
    std::optional<DailyCupFromApi> cup_;
    double answeredAt_ = 0;  // running time
    std::int64_t shownSeconds_ = -1;
};

}  // namespace quillmere
