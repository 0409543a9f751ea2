/*
 * Puts the player's id token on HTTP requests before they leave. CallFunction wraps its data and
 * hands it to Call, Call builds a JSON request for the server and hands it to Send, and Send waits
 * for Authentication's answer before it starts the request. The caller holds one handle for both
 * stages, and its shared state decides whether the completion still runs.
 */
#include "online/Backend.h"

#include <memory>

#include "platform/core/Log.h"

namespace quillmere {

WebRequest Backend::Send(HttpRequest request, std::function<void(const HttpResponse& response)> done, bool signedOnly) {
    WebRequest call = WebRequest::New();
    // The callback takes the WebRequests object and the shared state, not this Backend, and owns
    // the request and `done` until the token answer arrives.
    WebRequest::Chain(
        *call.state(), auth_.GetIdToken([&requests = requests_, state = call.state(), request = std::move(request),
                                         done = std::move(done), signedOnly](std::optional<std::string> token) mutable {
            if (!token && signedOnly) {
                Log::Warning("Not sent to " + request.url + ": there is no signed-in user.");
                if (WebRequest::Finish(*state) && done) done(HttpResponse::Failed(NOT_SIGNED_IN));
                return;
            }
            if (token) request.headers.emplace_back("Authorization", "Bearer " + *token);
            WebRequest::Chain(*state, requests.Start(std::move(request), [state, done](const HttpResponse& response) {
                if (WebRequest::Finish(*state) && done) done(response);
            }));
        }));
    return call;
}

WebRequest Backend::Call(std::string method, const std::string& path, std::optional<Json> body,
                         std::function<void(const HttpResponse& response)> done) {
    HttpRequest request{std::move(method), auth_.server() + path, {}, {}};
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = json::Dump(*body);
    }
    return Send(std::move(request), std::move(done));
}

WebRequest Backend::CallFunction(const std::string& name, Json data,
                                 std::function<void(std::optional<Json> result)> done) {
    return Call("POST", "/v1/functions/" + name, Json{{"data", std::move(data)}},
                [name, done = std::move(done)](const HttpResponse& response) {
                    // A success status is not enough: a 200 whose body is no object or lacks
                    // "result" is logged and gives none. A "result" that is present is passed on
                    // as it is.
                    const auto answer = response.Ok() ? response.Parsed() : std::nullopt;
                    if (!answer || !answer->is_object() || !answer->contains("result")) {
                        Log::Error("The function \"" + name + "\" failed: " +
                                   (response.Ok() ? std::string("the answer holds no result") : response.Describe()));
                        done(std::nullopt);
                        return;
                    }
                    done((*answer)["result"]);
                });
}

}  // namespace quillmere
