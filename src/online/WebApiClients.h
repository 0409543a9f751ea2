#pragma once

#include <vector>

#include "online/API.h"
#include "online/OnlineServices.h"

namespace quillmere {

// Names and titles from the server are cut to these many characters for showing.
inline constexpr std::size_t MAX_SHOWN_NAME = 32;
inline constexpr std::size_t MAX_SHOWN_TITLE = 48;
// A ranking answer keeps at most this many rows, the most a list screen
// shows: a huge answer costs neither rows to make nor to tear down.
inline constexpr std::size_t MAX_SHOWN_ROWS = 100;

// Tournaments from "/api/tournament". A load still running when the loader
// goes (a scene reload) never answers.
class WebTournamentLoader final : public TournamentLoader {
public:
    explicit WebTournamentLoader(Backend& backend) : api_(backend) {}
    void Load(const std::string& tournamentId, std::function<void(std::optional<TournamentRecord>)> done) override;

private:
    API api_;
    std::vector<WebRequest> loads_;
};

// The leaderboard and the tournament results post.
class WebApiClient final : public WebApi {
public:
    explicit WebApiClient(Backend& backend) : backend_(backend), api_(backend) {}
    WebRequest GetLeaderboard(std::function<void(std::optional<LeaderboardFromApi>)> onAnswer) override;
    WebRequest PostTournamentResults(const GameData& data,
                                     std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) override;
    WebRequest PostTournamentAttempt(const GameData& data, const TournamentAttempt& attempt,
                                     std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) override;
    WebRequest GetDailyCup(std::function<void(std::optional<DailyCupFromApi>)> onAnswer) override;
    WebRequest GetRecording(const std::string& tournamentId, const std::string& uid,
                            std::function<void(std::optional<TournamentRecordingFromApi>)> onAnswer) override;
    // The results form, in the order the back end reads it.
    API::Form TournamentResultsForm(const GameData& data) const;
    static API::Form TournamentResultsForm(const GameData& data, const TournamentAttempt& attempt);

private:
    Backend& backend_;
    API api_;
};

}  // namespace quillmere
