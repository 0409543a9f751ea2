/*
 * Keeps the menu's line about the day's cup up to date and opens the cup when pressed. Refresh
 * asks the back end and stores the answer with its time of arrival; SecondsLeft counts down from
 * those two, and Update rewrites the line as time passes. The state has three cases: not answered
 * yet, answered without a cup record, and a record whose empty id means no cup. Bind must come
 * first, since Refresh and ShowInfo do nothing without a game.
 */
#include "views/menu/DailyCupEntry.h"

#include <cmath>
#include <cstdio>

#include "audio/AudioEvents.h"
#include "game/Dialog.h"
#include "game/Game.h"
#include "online/OnlineServices.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "progress/DailyCupDays.h"
#include "views/widgets/FoundParts.h"

namespace quillmere {

void DailyCupEntry::Bind(Game& owner) {
    game = &owner;
    button = Object().GetComponent<platform::Button>();
    info = parts::Of<platform::UiText>(Object().FindRecursive("DailyCupInfo"));
    if (button != nullptr) button->AddListener([this]() { Pressed(); });
    ShowInfo();
}

// The request's callback holds `this`, so it must not outlive the component.
void DailyCupEntry::OnDestroy() { request_.Stop(); }

void DailyCupEntry::Refresh(bool force) {
    if (game == nullptr || game->webApi == nullptr || request_.Running()) return;
    const double now = GetTime().runningTime;
    // Only an open cup younger than REFRESH_SECONDS is kept; a failed or empty answer is asked for
    // again at the next call.
    if (!force && answered_ && cup_ && !cup_->id.empty() && now - answeredAt_ < REFRESH_SECONDS && SecondsLeft() > 0)
        return;
    request_ = game->webApi->GetDailyCup([this](std::optional<DailyCupFromApi> answer) {
        answered_ = true;
        cup_ = std::move(answer);
        answeredAt_ = GetTime().runningTime;
        shownSeconds_ = -1;
        ShowInfo();
    });
}

std::int64_t DailyCupEntry::SecondsLeft() const {
    if (!cup_) return 0;
    // The answer's count holds for its moment of arrival: 90 seconds left, read 30.7 seconds
    // later, gives 60.
    const auto passed = static_cast<std::int64_t>(std::floor(GetTime().runningTime - answeredAt_));
    return std::max<std::int64_t>(cup_->secondsLeft - passed, 0);
}

std::string DailyCupEntry::InfoText(bool answered, const std::optional<DailyCupFromApi>& cup, bool playedToday,
                                    std::int64_t secondsLeft) {
    if (!answered) return LOOKING;
    if (!cup) return OFFLINE;
    if (cup->id.empty() || secondsLeft <= 0) return NO_CUP;
    // Rounded up, so the last seconds read as 1 min and not 0. 11100 seconds make 185 minutes,
    // shown as "3 h 05 min left".
    const std::int64_t minutes = (secondsLeft + 59) / 60;
    char left[48];
    if (minutes >= 60) {
        std::snprintf(left, sizeof left, "%lld h %02lld min left", static_cast<long long>(minutes / 60),
                      static_cast<long long>(minutes % 60));
    } else {
        std::snprintf(left, sizeof left, "%lld min left", static_cast<long long>(minutes));
    }
    return playedToday ? std::string("Played today · ") + left : std::string(left);
}

void DailyCupEntry::ShowInfo() {
    if (info == nullptr || game == nullptr) return;
    bool played = false;
    if (cup_ && !cup_->id.empty()) {
        if (const auto day = DailyCupDays::DayOfTournament(cup_->id)) played = game->data.PlayedDailyCupOn(*day);
    }
    info->text = InfoText(answered_, cup_, played, SecondsLeft());
}

void DailyCupEntry::Update() {
    if (!answered_ || !cup_ || cup_->id.empty()) return;
    const std::int64_t left = SecondsLeft();
    // The text changes once a minute; at the day's end the next cup is asked for.
    if (left / 60 != shownSeconds_ / 60 || left == 0) {
        shownSeconds_ = left;
        ShowInfo();
    }
    // This comes every frame while the time is up; the check for a running request in Refresh
    // keeps it to one at a time.
    if (left == 0) Refresh(true);
}

void DailyCupEntry::Pressed() {
    if (game == nullptr) return;
    if (!answered_ || !cup_ || cup_->id.empty() || SecondsLeft() <= 0) {
        // A stored record that is empty or over means no cup today; no record at all is put down
        // to the connection.
        if (game->dialog != nullptr) game->dialog->Show(answered_ && cup_ ? NO_CUP_TODAY : NEEDS_CONNECTION, 2.0f);
        Refresh(true);
        return;
    }
    game->Play(AudioEvents::PLAY_BUTTON_PRESSED);
    game->LoadTournament(cup_->id);
}

}  // namespace quillmere
