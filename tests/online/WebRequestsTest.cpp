/*
 * Tests the request queue itself: which addresses may be requested, how an answer's body is read,
 * and when a completion runs. Start returns a handle at once, and the completion runs later, while
 * the test pumps the queue. Stopping the handle or letting it go ends the call without a
 * completion. The calls that do connect go to loopback sockets, one that answers and one that
 * stays silent, so no outside host is needed.
 */
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "online/OnlineFixture.h"
#include "online/OnlineSettings.h"

namespace quillmere::online::test {
namespace {

using namespace std::chrono_literals;

// An answer is read once, off the game's thread, and no deeper than a
// ranking or a session ever nests: a hostile nesting is refused at its
// first level too deep (bench_online has the cost).
TEST(WebRequestsTest, AnAnswerIsReadOnceAndNotBeyondItsDepth) {
    HttpResponse response;
    response.completed = true;
    // The status plays no part in the depth checks; it is what Describe puts in front of the error
    // text at the end.
    response.status = 500;
    const int limit = HttpResponse::MAX_ANSWER_DEPTH;
    // A depth of 3 would give "[[[]]]". The limit itself still reads and one level more is
    // refused; two million levels must be refused as well, not exhaust the stack. The same
    // response is used again each round, so ParseBody has to clear the json left by the round
    // before.
    for (const auto& [depth, readable] :
         {std::pair{limit, true}, std::pair{limit + 1, false}, std::pair{2000000, false}}) {
        response.body =
            std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
        response.ParseBody();
        EXPECT_EQ(response.json != nullptr, readable) << depth;
        if (!readable) {
            EXPECT_NE(response.parseError.find("nested deeper"), std::string::npos) << response.parseError;
        }
    }
    // The JSON escape stands for a real escape character. Describe drops that character and keeps
    // the rest, so a server's text cannot steer the terminal it is printed on.
    response.body = R"({"error":"gone \u001b[2J"})";
    response.ParseBody();
    ASSERT_TRUE(response.json);
    EXPECT_EQ(response.Describe(), "status 500: gone [2J");
}

TEST(WebRequestsTest, OnlyHttpsOrLoopbackHttpIsRequested) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://game.example/api/leaderboard", true},
        {"https://203.0.113.9:8443/x", true},
        {"http://127.0.0.1:8080/v1/accounts/anonymous", true},
        {"http://127.42.0.9/", true},
        {"http://localhost:9000/", true},
        {"http://LOCALHOST/", true},
        {"http://[::1]:9000/", true},
        {"http://game.example/", false},
        {"http://10.0.0.1/", false},
        {"http://192.168.1.20:8080/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.1.game.example/", false},
        {"http://localhost.game.example/", false},
        {"http://[::ffff:10.0.0.1]/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1:8080", false},
        {"", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(WebRequests::IsAllowedURL(c.url, &why), c.allowed) << c.url << ": " << why;
        if (!c.allowed) {
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
    // The back end's address takes no query, fragment or user name either.
    EXPECT_TRUE(OnlineSettings::IsServerURL("http://127.0.0.1:8080"));
    EXPECT_FALSE(OnlineSettings::IsServerURL("http://game.example"));
    EXPECT_FALSE(OnlineSettings::IsServerURL("https://game.example/?x=1"));
    EXPECT_FALSE(OnlineSettings::IsServerURL("https://player@game.example"));
}

// Plain http to a name that is not loopback is refused, yet the caller hears of it as of any
// failure: through the completion, on a later pump, so Start never calls back into its caller. An
// answer with completed false carries an error instead of a status.
TEST(WebRequestsTest, ARefusedAddressFailsOnALaterFrameWithoutAConnection) {
    WebRequests requests;
    std::optional<HttpResponse> answer;
    WebRequest call = requests.Start(HttpRequest{"GET", "http://quillmere.invalid/api/leaderboard", {}, {}},
                                     [&answer](const HttpResponse& r) { answer = r; });
    EXPECT_FALSE(answer) << "the completion ran inside the call that started it";
    ASSERT_TRUE(PumpUntil(
        requests, [&] { return answer.has_value(); }, 2s));
    EXPECT_FALSE(answer->completed);
    EXPECT_TRUE(answer->error.starts_with("refused before connecting")) << answer->error;
}

// A loopback server that answers "hello" after `delay`.
class SlowServer {
public:
    // Binds before the thread starts, so port_ is set, and returns once the server runs, so url()
    // can be requested straight away.
    explicit SlowServer(std::chrono::milliseconds delay) {
        server_.Get("/", [delay](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(delay);
            res.set_content("hello", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~SlowServer() {
        // Stopping makes listen_after_bind return, without which the join would wait forever. The
        // join must come before the members go, as the thread uses server_.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST(WebRequestsTest, EachAnswerComesOnceAndAStoppedCallNeverCallsBack) {
    SlowServer server(0ms);
    WebRequests requests;
    int answered = 0;
    std::string body;
    int stoppedAnswers = 0;
    WebRequest call = requests.Start(HttpRequest{"GET", server.url(), {}, {}}, [&](const HttpResponse& r) {
        ++answered;
        body = r.body;
    });
    // The stopped and the dropped call share one counter, so a single zero at the end covers both.
    WebRequest stopped =
        requests.Start(HttpRequest{"GET", server.url(), {}, {}}, [&](const HttpResponse&) { ++stoppedAnswers; });
    {
        // Letting the handle go stops its call as well.
        WebRequest dropped =
            requests.Start(HttpRequest{"GET", server.url(), {}, {}}, [&](const HttpResponse&) { ++stoppedAnswers; });
    }
    stopped.Stop();
    // Loopback answers may be in already, but nothing has been pumped, so no completion can have
    // run.
    EXPECT_EQ(answered, 0);
    ASSERT_TRUE(PumpUntil(requests, [&] { return answered > 0; }));
    EXPECT_TRUE(PumpUntilIdle(requests));
    // Time and one more pump for a second answer, or one from a stopped call, to show itself.
    std::this_thread::sleep_for(100ms);
    requests.Pump();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(body, "hello");
    EXPECT_FALSE(call.Running());
    EXPECT_EQ(stoppedAnswers, 0);
}

TEST(WebRequestsTest, AServerThatNeverAnswersEndsInAFailureAtTheTimeLimit) {
    // Listening without ever accepting: the connection is made (the backlog
    // takes it) and no answer ever comes.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    // The port was zero at bind, so the system chose one; getsockname writes it back into address
    // for the URL.
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/api/leaderboard";

    WebRequests::Options options;
    // The connection succeeds through the backlog, so the shorter connect limit does not apply and
    // the total limit has to end the call.
    options.connectTimeLimit = 300ms;
    options.totalTimeLimit = 800ms;
    WebRequests requests(options);
    std::optional<HttpResponse> answer;
    int stoppedAnswers = 0;
    const auto start = std::chrono::steady_clock::now();
    WebRequest call = requests.Start(HttpRequest{"GET", url, {}, {}}, [&answer](const HttpResponse& r) { answer = r; });
    WebRequest stopped =
        requests.Start(HttpRequest{"GET", url, {}, {}}, [&](const HttpResponse&) { ++stoppedAnswers; });
    stopped.Stop();
    ASSERT_TRUE(PumpUntil(
        requests, [&] { return answer.has_value(); }, 10s))
        << "no end within ten times the limit";
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(answer->completed);
    // Matches both "Timeout" and "timeout".
    EXPECT_NE(answer->error.find("imeout"), std::string::npos) << answer->error;
    // A little under the 800 ms limit to allow for timer slack, but well over the 300 ms connect
    // limit.
    EXPECT_GE(took, 700ms) << "it ended before the time limit, so for another reason";
    // The condition never holds, so this pumps for the whole 200 ms, in which the stopped call's
    // own time limit must not bring a callback.
    PumpUntil(
        requests, [] { return false; }, 200ms);
    EXPECT_EQ(stoppedAnswers, 0);
    close(listener);
}

}  // namespace
}  // namespace quillmere::online::test
