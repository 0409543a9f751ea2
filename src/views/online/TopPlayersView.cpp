/*
 * Slides a leaderboard screen in and out and fills its rows. Showing calls Load, which uses the
 * answer kept in globalLeaderboard or requests one and keeps it; both ways end in ShowEntries,
 * which rebuilds the rows. Hiding calls UnLoad, after the slide if there is one, to drop the
 * request and the rows but not the kept answer. Later openings therefore show the same list
 * without a new request.
 */
#include "views/online/TopPlayersView.h"

#include <string>
#include <vector>

#include <string>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "online/OnlineServices.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/Avatars.h"
#include "progress/GameData.h"

namespace quillmere {
void TopPlayersView::Create() {
    safeArea = FindRecursive<platform::RectTransform>("SafeArea");
    loadingSpinner = FindRecursive("LoadingSpinner");
    emptyText = FindRecursive("EmptyText");
    if (emptyText != nullptr) emptyText->SetActive(false);
    closeButton = FindRecursive<platform::Button>("Close");
    leaderboardEntries.Find(*this, "_Views/TopPlayers", "LeaderboardEntry");
    if (closeButton != nullptr) closeButton->AddListener([this]() { game->views->PopToPrevious(true); });
}

// The slide covers the view's own height, or 1920 when it has no RectTransform.
float TopPlayersView::SlideDistance() const {
    const auto* own = Object().GetComponent<platform::RectTransform>();
    return own != nullptr ? own->LocalRect().size.y : 1920.0f;
}

void TopPlayersView::Visible(bool visible, bool animate) {
    // Two slides must not move the same position at once, and a hide cut short by reopening must
    // not reach its last step, which switches the view off.
    StopRoutine(slide_);
    // The pointer is copied into the lambda because the animation goes on calling it after this
    // function has returned.
    platform::RectTransform* sliding = safeArea;
    auto slide = [sliding](float y) {
        if (sliding != nullptr) sliding->anchoredPosition.y = y;
    };
    if (visible) {
        Object().SetActive(true);
        // An animated hide leaves the safe area shifted by -SlideDistance(), so an opening without
        // animation needs this reset.
        slide(0.0f);
        Load();
        if (!animate) return;
        slide_ = AnimationExtensions::Animate(*this, slide, -SlideDistance(), 0.0f, 0.4f, 0.0f, Easing::Circular::Out);
        game->Play(AudioEvents::TOP_PLAYERS_SHOW);
        return;
    }
    if (!animate || !Object().ActiveInHierarchy()) {
        Object().SetActive(false);
        UnLoad();
        return;
    }
    game->Play(AudioEvents::TOP_PLAYERS_HIDE);
    slide_ =
        AnimationExtensions::Animate(*this, slide, 0.0f, -SlideDistance(), 0.25f, 0.0f, Easing::Circular::In, [this]() {
            // Deactivating and clearing wait for the end of the slide, so the rows stay visible
            // while it moves.
            Object().SetActive(false);
            UnLoad();
        });
}

void TopPlayersView::Load() {
    if (globalLeaderboard) {
        ShowEntries(*globalLeaderboard);
        if (loadingSpinner != nullptr) loadingSpinner->SetActive(false);
        return;
    }
    if (loadingSpinner != nullptr) loadingSpinner->SetActive(true);
    // The answer comes here only while the request is held: it goes with this view.
    loadingOperation = game->webApi->GetLeaderboard([this](std::optional<LeaderboardFromApi> answer) {
        if (loadingSpinner != nullptr) loadingSpinner->SetActive(false);
        // After a failure globalLeaderboard stays empty, so the next opening asks again.
        if (!answer) {
            game->Toast("Could not load top players!", 2.0f);
            return;
        }
        // Shown before the move, which would leave the answer's contents unusable.
        ShowEntries(*answer);
        globalLeaderboard = std::move(answer);
    });
}

void TopPlayersView::ShowEntries(const LeaderboardFromApi& lb) {
    leaderboardEntries.Clear();
    const std::string own = game->account->currentId();
    const platform::Resources* pictures = game->services.resources;
    // Nobody on the list yet: it says so, and shows where the player stands.
    if (emptyText != nullptr) emptyText->SetActive(lb.leaderboard.empty());
    std::vector<LeaderboardFromApiItem> shown = lb.leaderboard;
    if (shown.empty()) {
        LeaderboardFromApiItem mine;
        mine.id = own.empty() ? std::string("you") : own;
        mine.name = game->data.name;
        mine.level = game->data.level;
        shown.push_back(mine);
    }
    const std::string ownId = lb.leaderboard.empty() ? shown.front().id : own;
    int rank = 0;
    for (const LeaderboardFromApiItem& item : shown) {
        platform::SceneObject* row = leaderboardEntries.Add();
        if (row == nullptr) return;
        // Ranks follow the order of the answer, so two players on the same level still get
        // different numbers.
        ++rank;
        const bool mine = !ownId.empty() && item.id == ownId;
        if (mine) RowList::MarkOwn(*row);
        RowList::SetText(*row, "Rank", std::to_string(rank) + ".");
        RowList::SetText(*row, "Name", item.name, true);
        RowList::SetText(*row, "Level", std::to_string(item.level));
        // Each row shows its player's avatar; an answer that names none shows the name's first letter.
        const int avatar = mine ? game->data.avatar : item.avatar;
        // An index outside 0 to Avatars::count - 1 falls back to the letter. The player's own row
        // uses the local avatar, so a change shows even with a kept answer.
        const bool pictured = pictures != nullptr && avatar >= 0 && avatar < Avatars::count;
        // Takes one whole UTF-8 character: bytes of the form 10xxxxxx continue the one before.
        // "Anna" gives 1 byte, "Émile" with a two-byte É gives 2, and an empty name 0.
        std::size_t letter = item.name.empty() ? 0 : 1;
        while (letter < item.name.size() && (static_cast<unsigned char>(item.name[letter]) & 0xC0u) == 0x80u) ++letter;
        RowList::SetText(*row, "AvatarInitial", pictured ? std::string() : item.name.substr(0, letter), true);
        if (pictured) {
            platform::SceneObject* found = FindRecursive(*row, "Avatar");
            auto* image = found != nullptr ? found->GetComponent<platform::UiImage>() : nullptr;
            if (auto picture = pictures->Sprite(Avatars::avatars()[static_cast<std::size_t>(avatar)]);
                image && picture) {
                image->sprite = std::move(picture);
                image->color = glm::vec4(1.0f);
            }
        }
    }
}

void TopPlayersView::UnLoad() {
    // Stopped first, so a late answer cannot add rows to a hidden view.
    loadingOperation.Stop();
    leaderboardEntries.Clear();
    // Back on for the next opening; Load turns it off again at once if an answer is kept.
    if (loadingSpinner != nullptr) loadingSpinner->SetActive(true);
}

}  // namespace quillmere
