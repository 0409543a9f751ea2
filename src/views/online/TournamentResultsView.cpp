#include "views/online/TournamentResultsView.h"

#include <string>
#include <utility>

#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "game/ViewInterfaces.h"
#include "online/OnlineServices.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameData.h"

namespace quillmere {
void TournamentResultsView::Create() {
    FindPopup("TournamentTitle");
    tournamentTitle = body;
    if (tournamentTitle != nullptr) tournamentTitle->richText = false;  // the back end's title, shown as it is
    content = FindRecursive<platform::RectTransform>("Content");
    loadingSpinner = FindRecursive("LoadingSpinner");
    leaderboardEntries.Find(*this, "_Views/TournamentResults", "TournamentEntry");

    if (close != nullptr) {
        close->AddListener([this]() {
            Unload();
            game->Play(AudioEvents::SETTINGS_HIDE);
            game->progress.LeaveTournament(*game->services.levels);
            if (auto* goals = game->ViewAs<IGoalsView>(View::Goals)) goals->ReloadAssets();
            game->views->Change(View::Menu, true);
        });
    }
    if (platform::Button* board = FindButton("ViewGameBoard")) {
        // The final board stays in view; the next press on it brings this screen back.
        board->AddListener([this]() { game->views->PopToPrevious(false); });
    }
    if (platform::Button* retry = FindButton("RetryButton")) {
        retry->AddListener([this]() {
            Unload();
            game->views->PopToPrevious(false);
            game->LoadTournament(game->data.currentTournament);
            game->Play(AudioEvents::TOURNAMENT_PLAY_AGAIN);
        });
    }
}

void TournamentResultsView::Visible(bool visible, bool /*animate*/) { Object().SetActive(visible); }

void TournamentResultsView::Open(float delay) {
    AnimatePopupIn(delay + 0.1f, delay, [this]() { leaderboardEntries.ScrollToTop(); });
    game->Play(delay > 1.0f ? AudioEvents::TOURNAMENT_RESULTS : AudioEvents::SETTINGS_SHOW);
    Load();
}

void TournamentResultsView::Load() {
    if (resultsFromApi) return;
    postResultsCoroutine.Stop();
    if (loadingSpinner != nullptr) loadingSpinner->SetActive(true);
    if (tournamentTitle != nullptr) tournamentTitle->text = game->currentLevel().tournamentTitle;
    // The answer comes here only while the request is held: it goes with this view.
    // The attempt was kept in the saved game when it ended; it leaves it once judged.
    postResultsCoroutine = game->webApi->PostTournamentResults(
        game->data, [this, attempt = game->data.CurrentTournamentAttempt(game->account->currentId())](
                        std::optional<TournamentResultsFromApi> answer) {
            if (answer) game->progress.TournamentAttemptJudged(attempt);
            Answered(std::move(answer));
        });
}

void TournamentResultsView::Answered(std::optional<TournamentResultsFromApi> answer) {
    if (!answer) {
        game->Toast(POST_FAILED, 2.0f);
        return;
    }
    if (loadingSpinner != nullptr) loadingSpinner->SetActive(false);
    // A refused attempt is not ranked; the ranking without it still shows,
    // with what happened: posting it again would never succeed.
    if (answer->TournamentClosed()) {
        game->Toast(TOURNAMENT_ENDED, 2.0f);
    } else if (!answer->accepted) {
        game->Toast(ATTEMPT_NOT_ACCEPTED, 2.0f);
    }
    resultsFromApi = std::move(answer);
    ShowResults(resultsFromApi->results);
}

void TournamentResultsView::ShowResults(const std::vector<TournamentResultFromApi>& results) {
    leaderboardEntries.Clear();
    const std::string own = game->account->currentId();
    int rank = 0;
    for (const TournamentResultFromApi& result : results) {
        platform::SceneObject* row = leaderboardEntries.Add();
        if (row == nullptr) return;
        ++rank;
        if (!own.empty() && result.id == own) RowList::MarkOwn(*row);
        RowList::SetText(*row, "Rank", std::to_string(rank) + ".");
        RowList::SetText(*row, "Name", result.name, true);
        RowList::SetText(*row, "Level", "LEVEL " + std::to_string(result.level));
        RowList::SetText(*row, "Score", std::to_string(result.score));
        platform::SceneObject* watch = row->FindRecursive("Watch");
        if (auto* button = watch != nullptr ? watch->GetComponent<platform::Button>() : nullptr) {
            button->AddListener([this, uid = result.id]() { WatchAttempt(uid); });
        }
    }
}

void TournamentResultsView::WatchAttempt(const std::string& uid) {
    const std::string tournamentId = game->currentLevel().tournamentId;
    if (tournamentId.empty()) return;
    Unload();
    // As the close button leaves it: the player's attempt is kept to post.
    game->progress.LeaveTournament(*game->services.levels);
    game->WatchAttempt(tournamentId, uid);
}

void TournamentResultsView::Unload() {
    // Stopped first, so that a late answer cannot fill the list again after it is cleared.
    postResultsCoroutine.Stop();
    resultsFromApi.reset();
    leaderboardEntries.Clear();
    if (loadingSpinner != nullptr) loadingSpinner->SetActive(true);
}

}  // namespace quillmere
