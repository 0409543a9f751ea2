/*
 * Sends the game's tournament, leaderboard and daily cup requests through API and tidies each
 * parsed answer before the caller sees it. The completion lambdas clean names and titles and cut
 * long rankings, so callers receive bounded text and lists. An empty optional is passed on as the
 * sign that no usable answer came. The loader holds its own requests, while the client returns
 * each WebRequest to the caller, who must keep or detach it because letting it go stops the call.
 * Posting results picks an attempt, checks its account and builds the form from a copy.
 */
#include "online/WebApiClients.h"

#include <algorithm>

#include "board/TournamentId.h"
#include "platform/core/OutsideText.h"
#include "progress/GameData.h"
#include "webapi/TournamentFromApi.h"

namespace quillmere {

void WebTournamentLoader::Load(const std::string& tournamentId,
                               std::function<void(std::optional<TournamentRecord>)> done) {
    // Handles of ended loads are swept out here, so the list does not grow with each call. Loads
    // still running stay: several may overlap, and each answers its own `done`.
    std::erase_if(loads_, [](const WebRequest& load) { return !load.Running(); });
    loads_.push_back(api_.Post<TournamentFromApi>(
        api_.tournamentURL, {{"tournament", tournamentId}},
        [done = std::move(done)](std::optional<TournamentFromApi> answer) {
            if (!answer) return done(std::nullopt);
            std::string why;
            // The board arrives as text inside the answer and is read only here. Text that gives
            // no playable board ends as nullopt, just as a missing answer does; only the log tells
            // the two apart.
            std::optional<Level> board = answer->Level(&why);
            if (!board) {
                Log::Error("Could not load the tournament \"" + OutsideText::Clean(answer->id, 64) + "\": " + why);
                return done(std::nullopt);
            }
            done(TournamentRecord{answer->id, OutsideText::Clean(answer->name, MAX_SHOWN_TITLE), std::move(*board),
                                  answer->isRunning});
        }));
}

WebRequest WebApiClient::GetLeaderboard(std::function<void(std::optional<LeaderboardFromApi>)> onAnswer) {
    return api_.Get<LeaderboardFromApi>(api_.leaderboardsURL,
                                        [onAnswer = std::move(onAnswer)](std::optional<LeaderboardFromApi> answer) {
                                            if (answer) {
                                                // Cut before the loop, so at most MAX_SHOWN_ROWS
                                                // names are cleaned. The rows are in ranking order,
                                                // so the cut takes the lowest places: of 250 rows
                                                // the first 100 stay.
                                                if (answer->leaderboard.size() > MAX_SHOWN_ROWS)
                                                    answer->leaderboard.resize(MAX_SHOWN_ROWS);
                                                for (auto& item : answer->leaderboard)
                                                    item.name = OutsideText::Clean(item.name, MAX_SHOWN_NAME);
                                            }
                                            onAnswer(std::move(answer));
                                        });
}

WebRequest WebApiClient::GetDailyCup(std::function<void(std::optional<DailyCupFromApi>)> onAnswer) {
    return api_.Get<DailyCupFromApi>(backend_.auth().server() + "/api/dailyCup",
                                     [onAnswer = std::move(onAnswer)](std::optional<DailyCupFromApi> answer) {
                                         // An answer with an id that is not valid still reaches
                                         // the caller, with the id emptied, so a caller must check
                                         // the id as well as the optional.
                                         if (answer) {
                                             // A link's id rule: anything else is no cup the game can open.
                                             if (!TournamentId::Valid(answer->id)) answer->id.clear();
                                             answer->name = OutsideText::Clean(answer->name, MAX_SHOWN_TITLE);
                                             // Kept within one day: 90000 becomes 86400 and -5
                                             // becomes 0.
                                             answer->secondsLeft =
                                                 std::clamp<std::int64_t>(answer->secondsLeft, 0, 86400);
                                         }
                                         onAnswer(std::move(answer));
                                     });
}

WebRequest WebApiClient::GetRecording(const std::string& tournamentId, const std::string& uid,
                                      std::function<void(std::optional<TournamentRecordingFromApi>)> onAnswer) {
    return api_.Post<TournamentRecordingFromApi>(
        backend_.auth().server() + "/api/tournamentRecording", {{"tournament", tournamentId}, {"uid", uid}},
        [onAnswer = std::move(onAnswer)](std::optional<TournamentRecordingFromApi> answer) {
            if (answer) answer->name = OutsideText::Clean(answer->name, MAX_SHOWN_NAME);
            onAnswer(std::move(answer));
        });
}

API::Form WebApiClient::TournamentResultsForm(const GameData& data) const {
    return TournamentResultsForm(data, data.CurrentTournamentAttempt(backend_.auth().currentId()));
}

// Joins the moves with commas, so 3, 0, 12 is sent as "3,0,12" and no moves as an empty text. The
// uid is taken from the attempt as it stands, so it must be filled in beforehand. The keys are
// what the back end receives, so their spelling must stay as it is.
API::Form WebApiClient::TournamentResultsForm(const GameData& data, const TournamentAttempt& attempt) {
    std::string playback;
    for (const int entry : attempt.playback) {
        if (!playback.empty()) playback += ',';
        playback += std::to_string(entry);
    }
    return {{"uid", attempt.uid},
            {"name", data.name},
            {"avatar", std::to_string(data.avatar)},
            {"level", std::to_string(data.level)},
            {"tournamentAttemps", std::to_string(attempt.attempt)},
            {"tournamentId", attempt.tournamentId},
            {"score", std::to_string(attempt.score)},
            {"playback", playback}};
}

WebRequest WebApiClient::PostTournamentResults(const GameData& data,
                                               std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) {
    return PostTournamentAttempt(data, data.CurrentTournamentAttempt(backend_.auth().currentId()), std::move(onAnswer));
}

WebRequest WebApiClient::PostTournamentAttempt(const GameData& data, const TournamentAttempt& attempt,
                                               std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) {
    // Works on a copy, so filling in the uid leaves the caller's attempt unchanged.
    TournamentAttempt sent = attempt;
    if (sent.uid.empty()) sent.uid = backend_.auth().currentId();  // played before there was an account
    if (sent.uid != backend_.auth().currentId()) {
        // Posted by another account it would be refused, and so lost.
        Log::Warning("The tournament attempt of the account \"" + sent.uid + "\" waits for that account.");
        // Here the answer comes before this method returns, and the handle returned is empty. A
        // caller must not count on holding the handle when `onAnswer` runs.
        onAnswer(std::nullopt);
        return {};
    }
    return api_.Post<TournamentResultsFromApi>(
        api_.tournamentResultsURL, TournamentResultsForm(data, sent),
        [onAnswer = std::move(onAnswer)](std::optional<TournamentResultsFromApi> answer) {
            if (answer) {
                if (answer->results.size() > MAX_SHOWN_ROWS) answer->results.resize(MAX_SHOWN_ROWS);
                for (auto& result : answer->results) result.name = OutsideText::Clean(result.name, MAX_SHOWN_NAME);
                if (!answer->accepted) {
                    Log::Warning("The tournament result was refused: " +
                                 OutsideText::Clean(answer->error.value_or(""), 200));
                }
            }
            onAnswer(std::move(answer));
        });
}

}  // namespace quillmere
