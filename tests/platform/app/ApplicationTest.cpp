/*
 * Tests how the game takes in links, focus changes and copied text, and how a second start passes
 * its link to the game already running. Application filters addresses and hands deep links and
 * focus changes to the handlers registered on it. DeepLinkChannel carries links over a Unix socket
 * at a given path: the running game calls Listen once and then Poll from its frames, while another
 * start calls SendToRunning. The socket paths hold the process id, so test runs side by side do
 * not meet.
 */
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/DeepLinkChannel.h"

namespace quillmere::platform {
namespace {

TEST(ApplicationTest, OnlyTheGamesLinksAndWebOrMailLinksPass) {
    const struct {
        const char* url;
        bool deepLink;
        bool openable;
    } cases[] = {
        {"quillmere://restore?id=42", true, false},
        {"quillmere://", true, false},
        {"https://example.org/page", false, true},
        {"http://example.org", false, true},
        {"mailto:support@example.org?subject=Hi", false, true},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"--help", false, false},  // would be an option of xdg-open
        {"https://example.org/\nsecond line", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Application::IsDeepLink(c.url), c.deepLink) << c.url;
        EXPECT_EQ(Application::IsOpenableURL(c.url), c.openable) << c.url;
    }
    // 3012 characters, all harmless in themselves: the length alone gets it refused.
    EXPECT_FALSE(Application::IsDeepLink("quillmere://" + std::string(3000, 'a')));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
}

// The launch link is read through AbsoluteURL and is not replayed to a handler registered
// afterwards, so links ends up with just the tournament link.
TEST(ApplicationTest, LinksAndFocusReachTheirHandlers) {
    Application app;
    app.SetLaunchURL("quillmere://reward?coins=10");
    EXPECT_EQ(app.AbsoluteURL(), "quillmere://reward?coins=10");
    std::vector<std::string> links;
    std::vector<bool> focus;
    app.OnDeepLinkActivated([&](const std::string& url) { links.push_back(url); });
    app.OnFocusChanged([&](bool has) { focus.push_back(has); });
    app.DeepLinkActivated("quillmere://tournament?id=7");
    app.DeepLinkActivated("https://elsewhere.example");  // not ours: dropped
    app.FocusChanged(false);
    app.FocusChanged(true);
    EXPECT_EQ(links, (std::vector<std::string>{"quillmere://tournament?id=7"}));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Application::DeviceModel().empty());
    EXPECT_FALSE(Application::Version().empty());
    EXPECT_EQ(Application::Platform(), "Linux");
}

// The application keeps the last text itself, so reading it back works with no clipboard set. A
// text from before is not passed on when a clipboard arrives: the recording holds "player-42"
// alone.
TEST(ApplicationTest, ACopiedTextGoesToTheWindowsClipboardAndIsKept) {
    struct Recording final : Clipboard {
        std::vector<std::string> texts;
        bool SetText(const std::string& text) override {
            texts.push_back(text);
            return true;
        }
    };
    Application app;
    app.SetClipboardText("before a window");
    EXPECT_EQ(app.ClipboardText(), "before a window");
    Recording clipboard;
    app.SetClipboard(&clipboard);
    app.SetClipboardText("player-42");
    EXPECT_EQ(clipboard.texts, (std::vector<std::string>{"player-42"}));
    EXPECT_EQ(app.ClipboardText(), "player-42");
}

TEST(DeepLinkChannelTest, ASecondStartHandsItsLinkToTheRunningGame) {
    const std::string path = ::testing::TempDir() + "quillmere-test-" + std::to_string(getpid()) + ".socket";
    DeepLinkChannel running(path);
    DeepLinkChannel second(path);
    EXPECT_FALSE(second.SendToRunning("quillmere://restore?id=1"));  // nobody listens yet
    ASSERT_TRUE(running.Listen());
    EXPECT_TRUE(second.SendToRunning("quillmere://restore?id=1"));
    // True means handed over, not accepted: the running side drops what is not a game link, as the
    // Poll below shows.
    EXPECT_TRUE(second.SendToRunning("https://not.a.game.link"));
    EXPECT_EQ(running.Poll(), (std::vector<std::string>{"quillmere://restore?id=1"}));
    // Poll hands out each link once; the first call emptied the queue.
    EXPECT_TRUE(running.Poll().empty());
}

// A local caller trickling a byte at a time without a line end once held the
// game's frame for as long as it kept on. Poll never waits now: the frames go
// on, a proper caller is served meanwhile, and the trickler is dropped at its
// deadline.
TEST(DeepLinkChannelTest, ATricklingCallerNeverHoldsUpTheFrame) {
    const std::string path = ::testing::TempDir() + "quillmere-trickle-" + std::to_string(getpid()) + ".socket";
    DeepLinkChannel running(path);
    ASSERT_TRUE(running.Listen());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy takes the ending zero along. The path has to fit sun_path, which holds 108 bytes on
    // Linux.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int trickler = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(trickler, 0);
    ASSERT_EQ(connect(trickler, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // Atomic because this thread sets it while the trickling thread reads it.
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        const std::string text = "quillmere://tournament/slow";
        // 200 bytes at 20 ms apiece last about four seconds unless stopped. Once the channel has
        // dropped the connection a send fails; MSG_NOSIGNAL keeps that from raising SIGPIPE, which
        // would end the test program.
        for (std::size_t i = 0; !stop && i < 200; ++i) {
            (void)!send(trickler, &text[i % text.size()], 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::vector<std::string> got;
    int frames = 0;
    // Half a second past the deadline, so that dropping the trickler falls within the frames being
    // polled.
    const auto until =
        std::chrono::steady_clock::now() + DeepLinkChannel::CONNECTION_DEADLINE + std::chrono::milliseconds(500);
    bool sent = false;
    while (std::chrono::steady_clock::now() < until) {
        // Frame 10 comes some 50 ms in, while the trickler is still sending. The send runs on the
        // thread that polls, so it must finish without waiting for a Poll.
        if (!sent && frames == 10) sent = DeepLinkChannel(path).SendToRunning("quillmere://add?coins=5");
        for (auto& link : running.Poll()) got.push_back(link);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop = true;
    trickle.join();
    close(trickler);
    EXPECT_TRUE(sent);
    EXPECT_EQ(got, (std::vector<std::string>{"quillmere://add?coins=5"})) << "the trickler's bytes never make a link";
    // With 5 ms of sleep a frame, 500 ms alone leave room for nearly 100 frames; 30 allows for a
    // slow machine but not for a Poll that blocks.
    EXPECT_GT(frames, 30) << "each poll returns at once";
}

// The hard link keeps the socket file alive under a second name while the channel's destructor
// cleans up the first, and the rename puts it back. The path then exists with nobody listening
// behind it, and a plain bind there would fail as already in use.
TEST(DeepLinkChannelTest, AStaleSocketFromACrashIsReplaced) {
    const std::string path = ::testing::TempDir() + "quillmere-stale-" + std::to_string(getpid()) + ".socket";
    {
        DeepLinkChannel crashed(path);
        ASSERT_TRUE(crashed.Listen());
        // Simulate a crash: the process dies without removing its socket file.
        (void)link(path.c_str(), (path + ".keep").c_str());
    }
    (void)rename((path + ".keep").c_str(), path.c_str());
    DeepLinkChannel next(path);
    EXPECT_TRUE(next.Listen());
    EXPECT_TRUE(DeepLinkChannel(path).SendToRunning("quillmere://add?coins=5"));
    EXPECT_EQ(next.Poll(), (std::vector<std::string>{"quillmere://add?coins=5"}));
}

}  // namespace
}  // namespace quillmere::platform
