#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/Backend.h"
#include "online/WebRequests.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace quillmere {

// The web API of tournaments and the leaderboard. Each call is one request
// that runs across frames; its answer is parsed into a record of type T and
// handed to `onComplete` exactly once, or nothing when the request failed or
// the body is not such a record. The HTTP status is not looked at: the back
// end answers a refused attempt with the ranking too. A stopped call never
// calls back.
class API final {
public:
    // Named text fields in order, sent URL-encoded.
    using Form = std::vector<std::pair<std::string, std::string>>;

    explicit API(Backend& backend)
        : leaderboardsURL(backend.auth().server() + "/api/leaderboard"),
          tournamentURL(backend.auth().server() + "/api/tournament"),
          tournamentResultsURL(backend.auth().server() + "/api/tournamentResults"),
          backend_(backend) {}

    const std::string leaderboardsURL;
    const std::string tournamentURL;
    const std::string tournamentResultsURL;

    template <class T>
    WebRequest Get(const std::string& URL, std::function<void(std::optional<T>)> onComplete) {
        return backend_.requests().Start(HttpRequest{"GET", URL, {}, {}}, Parsed<T>(URL, std::move(onComplete)));
    }
    // Sent with the player's id token; without one (no user, or a session
    // the back end refused) it fails before it is sent: nothing is answered.
    template <class T>
    WebRequest Post(const std::string& URL, const Form& parameters, std::function<void(std::optional<T>)> onComplete) {
        HttpRequest request{
            "POST", URL, {{"Content-Type", "application/x-www-form-urlencoded"}}, EncodeForm(parameters)};
        return backend_.Send(std::move(request), Parsed<T>(URL, std::move(onComplete)), true);
    }

    // "a=1&b=x%20y": every byte but letters, digits and "-._~" percent-encoded.
    static std::string EncodeForm(const Form& parameters);

private:
    template <class T>
    static WebRequests::Done Parsed(const std::string& URL, std::function<void(std::optional<T>)> onComplete) {
        return [URL, onComplete = std::move(onComplete)](const HttpResponse& response) {
            if (!response.completed) {
                Log::Warning("No answer from " + URL + ": " + response.error);
                onComplete(std::nullopt);
                return;
            }
            // Read once, on the worker thread (HttpResponse::json).
            const std::shared_ptr<const Json> j = response.json;
            if (!j || !j->is_object()) {
                Log::Warning("The answer of " + URL + " (" + response.Describe() +
                             ") cannot be read: " + (j ? std::string("not a JSON object") : response.parseError));
                onComplete(std::nullopt);
                return;
            }
            if constexpr (requires { T::IsAnswer(response.status, *j); }) {
                if (!T::IsAnswer(response.status, *j)) {
                    Log::Warning("The answer of " + URL + " (" + response.Describe() + ") is not a ranking.");
                    onComplete(std::nullopt);
                    return;
                }
            }
            T record;
            json::Read(*j, record);
            if constexpr (requires { record.status = response.status; }) record.status = response.status;
            onComplete(std::move(record));
        };
    }

    Backend& backend_;
};

}  // namespace quillmere
