#pragma once

#include <functional>
#include <optional>
#include <string>

#include "online/Authentication.h"
#include "online/WebRequests.h"
#include "platform/core/Json.h"

namespace quillmere {

// The back end's calls made as the signed-in player: the "users" document,
// the callable functions and the named analytics events. Each takes the
// current id token first (refreshed when due) and sends without one when
// there is none, so the back end's refusal is the answer.
class Backend final {
public:
    Backend(WebRequests& requests, Authentication& auth) : requests_(requests), auth_(auth) {}

    Authentication& auth() { return auth_; }
    WebRequests& requests() { return requests_; }

    // Sends `request` with the header "Authorization: Bearer <id token>".
    // With `signedOnly`, a request that has no id token to go with is not
    // sent: `done` gets an answer that did not complete.
    WebRequest Send(HttpRequest request, std::function<void(const HttpResponse& response)> done,
                    bool signedOnly = false);
    static constexpr const char* NOT_SIGNED_IN = "not sent: no signed-in user";
    // `path` below the server, e.g. "/v1/users/<uid>"; `body` is sent as JSON when given.
    WebRequest Call(std::string method, const std::string& path, std::optional<Json> body,
                    std::function<void(const HttpResponse& response)> done);
    // A callable function ("restore"): {"data": data} in, its "result" out; none on any failure (logged).
    WebRequest CallFunction(const std::string& name, Json data, std::function<void(std::optional<Json> result)> done);

private:
    WebRequests& requests_;
    Authentication& auth_;
};

}  // namespace quillmere
