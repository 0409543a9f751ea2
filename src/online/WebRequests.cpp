/*
 * Runs HTTP requests through curl on one worker thread and hands the answers back on the thread
 * that calls Pump. Start records the completion in `pending` and queues a job; the worker takes
 * the queues under the mutex, drives the transfers with one multi handle and queues the responses;
 * Pump matches them by id and runs the completions. Start, Pump, stopping a handle and destruction
 * touch `pending` without the mutex, so they belong on one thread. An address that is refused
 * travels back the same way as an answer.
 */
#include "online/WebRequests.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/core/Json.h"
#include "platform/core/OutsideText.h"

namespace quillmere {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Called from the constructor and from the static address check, since the check can run before
// any WebRequests exists.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One URL part as curl itself reads it, so the check and the request agree.
std::string UrlPart(CURLU* url, CURLUPart part) {
    // curl allocates the text, so it is copied and given back with curl_free. A part that is
    // absent comes out as an empty string.
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

// One request in curl's hands. curl keeps raw pointers to this object, its error buffer and its
// header list, so it must stay at one address until the easy handle is released.
struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never grows past maxBytes. Returning fewer bytes than
    // were given makes curl abort the transfer, and `tooLarge` lets the worker tell this apart
    // from other failures.
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

}  // namespace

void HttpResponse::ParseBody() {
    json.reset();
    parseError.clear();
    if (!completed) return;
    if (auto parsed = json::ParseBounded(body, MAX_ANSWER_DEPTH, &parseError)) {
        json = std::make_shared<const Json>(std::move(*parsed));
    }
}

// Returns a copy of the tree if there is one. A recorded parse error means the body was already
// tried, so it is not parsed again; only a completed response that ParseBody has not seen is
// parsed here.
std::optional<Json> HttpResponse::Parsed() const {
    if (json) return *json;
    if (!completed || !parseError.empty()) return std::nullopt;
    return json::ParseBounded(body, MAX_ANSWER_DEPTH);
}

std::string HttpResponse::Describe() const {
    if (!completed) return error;
    std::string text = "status " + std::to_string(status);
    // The answer as the worker read it: never parsed again here.
    if (json && json->is_object() && json->contains("error") && (*json)["error"].is_string()) {
        text += ": " + OutsideText::Clean((*json)["error"].get<std::string>(), 200);
    }
    return text;
}

// The state shared by the two threads. Jobs and cancellations go to the worker, finished responses
// come back, and tasks wait for Pump without the worker touching them.
struct WebRequests::Worker {
    struct Job {
        std::uint64_t id;
        HttpRequest request;
    };
    struct Finished {
        std::uint64_t id;
        HttpResponse response;
    };
    struct Pending {
        std::shared_ptr<WebRequest::State> state;
        Done done;
    };

    Options options;
    CURLM* multi = nullptr;
    std::thread thread;

    std::mutex mutex;  // guards the four lists and `quit`
    std::vector<Job> incoming;
    std::vector<std::uint64_t> cancelled;
    std::vector<Finished> finished;
    std::vector<std::function<void()>> tasks;
    bool quit = false;

    // The game's thread only.
    std::unordered_map<std::uint64_t, Pending> pending;
    std::uint64_t lastId = 0;

    void Wake() { curl_multi_wakeup(multi); }
    void Run();
    CURL* Prepare(Transfer& transfer, const HttpRequest& request) const;
};

// Returns null only when curl gives no handle, before anything else is allocated, so the caller
// then has nothing to release.
CURL* WebRequests::Worker::Prepare(Transfer& transfer, const HttpRequest& request) const {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return nullptr;
    transfer.easy = easy;
    transfer.maxBytes = options.maxAnswerBytes;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeLimit.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeLimit.count()));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as a plain 3xx answer. Following it would reach an address that
    // IsAllowedURL has not checked.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A proxy would carry a loopback request off this machine.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else if (request.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (request.method != "GET") {
        // The size must be set before COPYPOSTFIELDS: curl copies that many bytes at that call,
        // and without it would stop at the first zero byte. The copy lets the request go away
        // while the transfer runs.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    for (const auto& [name, value] : request.headers) {
        transfer.headers = curl_slist_append(transfer.headers, (name + ": " + value).c_str());
    }
    // curl would otherwise wait for a "100 Continue" before a large body.
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    return easy;
}

// Each round takes the queued work, applies it, lets curl move data, collects what ended and then
// sleeps. The mutex is held only to exchange queues, so the game's thread does not wait for the
// network.
void WebRequests::Worker::Run() {
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    const auto release = [this](Transfer& transfer) {
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        curl_slist_free_all(transfer.headers);
    };
    for (;;) {
        std::vector<Job> jobs;
        std::vector<std::uint64_t> stops;
        {
            std::lock_guard lock(mutex);
            if (quit) break;
            jobs.swap(incoming);
            stops.swap(cancelled);
        }
        // Jobs are added before stops are applied. A request started and stopped within one round
        // is then found and released; in the other order its stop would miss and the transfer
        // would run on.
        for (auto& job : jobs) {
            auto transfer = std::make_unique<Transfer>();
            transfer->id = job.id;
            if (Prepare(*transfer, job.request) == nullptr) {
                std::lock_guard lock(mutex);
                finished.push_back({job.id, HttpResponse::Failed("the request could not be made")});
                continue;
            }
            curl_multi_add_handle(multi, transfer->easy);
            transfers.emplace(job.id, std::move(transfer));
        }
        for (std::uint64_t id : stops) {
            if (auto it = transfers.find(id); it != transfers.end()) {
                release(*it->second);
                transfers.erase(it);
            }
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            HttpResponse response;
            if (message->data.result == CURLE_OK) {
                response.completed = true;
                curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &response.status);
                response.body = std::move(transfer->body);
                // Parsing here keeps the work of a large answer off the thread that calls Pump.
                response.ParseBody();
            } else if (transfer->tooLarge) {
                response.error = "the answer is larger than " + std::to_string(options.maxAnswerBytes) + " bytes";
            } else {
                response.error = curl_easy_strerror(message->data.result);
                if (transfer->error[0] != '\0') response.error += std::string(": ") + transfer->error;
            }
            // The id is copied first because erasing the entry destroys the transfer. Releasing
            // also ends the life of `message`, so everything needed from it is read above.
            const std::uint64_t id = transfer->id;
            release(*transfer);
            transfers.erase(id);
            std::lock_guard lock(mutex);
            finished.push_back({id, std::move(response)});
        }
        // Sleeps until there is network activity, a Wake or one second has passed. A Wake that
        // comes before the poll makes it return at once, so work queued during this round does not
        // wait.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers cut off by quitting are released without a response; their handles must leave the
    // multi handle before the destructor cleans it up.
    for (auto& [id, transfer] : transfers) release(*transfer);
}

WebRequests::WebRequests(Options options) : options_(options), worker_(std::make_unique<Worker>()) {
    InitCurlOnce();
    worker_->options = options_;
    worker_->multi = curl_multi_init();
    // Started last, since the worker reads the options and the multi handle without the mutex.
    worker_->thread = std::thread([worker = worker_.get()] { worker->Run(); });
}

WebRequests::~WebRequests() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->quit = true;
    }
    worker_->Wake();
    // After the join nothing else uses the multi handle or the lists. Completions still pending
    // are dropped without being called.
    worker_->thread.join();
    // Handles still held stop nothing once the worker is gone.
    for (auto& [id, pending] : worker_->pending) pending.state->stopStage = nullptr;
    curl_multi_cleanup(worker_->multi);
}

WebRequest WebRequests::Start(HttpRequest request, Done done) {
    Worker& worker = *worker_;
    const std::uint64_t id = ++worker.lastId;
    auto state = std::make_shared<WebRequest::State>();
    worker.pending.emplace(id, Worker::Pending{state, std::move(done)});
    // Removing the pending entry is what guarantees silence: a response already queued finds no
    // entry in Pump. The worker is told as well, so that it ends the transfer.
    state->stopStage = [&worker, id]() {
        worker.pending.erase(id);
        {
            std::lock_guard lock(worker.mutex);
            worker.cancelled.push_back(id);
        }
        worker.Wake();
    };
    std::string why;
    {
        std::lock_guard lock(worker.mutex);
        if (IsAllowedURL(request.url, &why)) {
            worker.incoming.push_back({id, std::move(request)});
        } else {
            // Queued rather than reported at once, so `done` does not run before Start has
            // returned the handle.
            worker.finished.push_back({id, HttpResponse::Failed("refused before connecting: " + why)});
        }
    }
    worker.Wake();
    return WebRequest(std::move(state));
}

// Needs no Wake, since the tasks are run by Pump and not by the worker.
void WebRequests::Post(std::function<void()> task) {
    std::lock_guard lock(worker_->mutex);
    worker_->tasks.push_back(std::move(task));
}

// Swaps the lists out and runs callbacks with the mutex free, so they may call Start or Post
// without deadlock. What they add waits for the next Pump. Tasks run before completions.
void WebRequests::Pump() {
    Worker& worker = *worker_;
    std::vector<Worker::Finished> finished;
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(worker.mutex);
        finished.swap(worker.finished);
        tasks.swap(worker.tasks);
    }
    for (auto& task : tasks) task();
    for (auto& f : finished) {
        auto it = worker.pending.find(f.id);
        if (it == worker.pending.end()) continue;  // stopped
        // Moved out and erased before `done` runs, because `done` may start or stop requests and
        // so change the map under the iterator.
        Worker::Pending pending = std::move(it->second);
        worker.pending.erase(it);
        if (WebRequest::Finish(*pending.state) && pending.done) pending.done(f.response);
    }
}

// Responses that wait for Pump still count, and so do posted tasks.
std::size_t WebRequests::RunningCount() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->pending.size() + worker_->tasks.size();
}

// Expects an IPv6 host in brackets, as curl's URL parser gives it. inet_pton takes only four-part
// dotted numbers, so a name such as "127.0.0.1.example" is not loopback.
bool WebRequests::IsLoopbackHost(std::string_view host) {
    const std::string name = Lower(host);
    if (name == "localhost" || name == "[::1]") return true;
    in_addr address{};
    if (inet_pton(AF_INET, name.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

bool WebRequests::IsAllowedURL(std::string_view text, std::string* why) {
    const auto refuse = [why](std::string reason) {
        if (why != nullptr) *why = std::move(reason);
        return false;
    };
    InitCurlOnce();
    CURLU* url = curl_url();
    const std::string copy(text);
    const bool parsed = url != nullptr && curl_url_set(url, CURLUPART_URL, copy.c_str(), 0) == CURLUE_OK;
    const std::string scheme = parsed ? Lower(UrlPart(url, CURLUPART_SCHEME)) : std::string();
    const std::string host = parsed ? UrlPart(url, CURLUPART_HOST) : std::string();
    if (url != nullptr) curl_url_cleanup(url);
    if (!parsed || host.empty()) return refuse("not a web address");
    if (scheme == "https") return true;
    if (scheme == "http") return IsLoopbackHost(host) || refuse("plain http is only for this machine's own addresses");
    return refuse("only https and http addresses are requested");
}

}  // namespace quillmere
