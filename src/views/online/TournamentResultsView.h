#pragma once

#include <optional>
#include <vector>

#include "game/ViewInterfaces.h"
#include "online/WebRequest.h"
#include "views/widgets/PopupView.h"
#include "views/widgets/RowList.h"
#include "webapi/TournamentResultsFromApi.h"

namespace quillmere {

// The ranking of a tournament after an attempt: the attempt is posted with
// its moves, and the back end answers with the ranked players, the player's
// own row marked. From here the player plays again, looks at the final
// board, or leaves the tournament for the menu.
class TournamentResultsView final : public PopupView, public IOpenWithDelay {
public:
    static constexpr const char* POST_FAILED = "Could not post the tournament scores. Please try again later!";
    static constexpr const char* TOURNAMENT_ENDED = "This tournament has ended. Your score was not posted.";
    static constexpr const char* ATTEMPT_NOT_ACCEPTED = "Your attempt was not accepted.";

    platform::UiText* tournamentTitle = nullptr;  // "TournamentTitle"
    platform::RectTransform* content = nullptr;  // "Content", the scrolled rows
    platform::SceneObject* loadingSpinner = nullptr;  // "LoadingSpinner"
    RowList leaderboardEntries;  // copies of "TournamentEntry"
    WebRequest postResultsCoroutine;
    std::optional<TournamentResultsFromApi> resultsFromApi;

    void Create() override;
    void Visible(bool visible, bool animate) override;
    // Comes in after `delay` seconds (the final board's animation) and posts the attempt.
    void Open(float delay) override;
    // Posts the attempt, unless its ranking is already shown.
    void Load();
    void ShowResults(const std::vector<TournamentResultFromApi>& results);
    // Forgets the ranking, so that the next Load posts again.
    void Unload();
    // A row's "Watch": the ranking gives way to that player's ranked attempt.
    void WatchAttempt(const std::string& uid);

private:
    void Answered(std::optional<TournamentResultsFromApi> answer);
};

}  // namespace quillmere
