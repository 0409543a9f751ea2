#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Log.h"
#include "server/RequestLog.h"

namespace quillmere::server {
namespace {

// Flushes racing the writer thread while lines keep coming: every line
// arrives once and nothing locks up.
TEST(RequestLogTest, EveryLineArrivesOnceWhileFlushesRaceTheWriter) {
    Log::Capture capture;
    {
        RequestLog log;
        std::vector<std::thread> adders;
        for (int t = 0; t < 4; ++t) {
            adders.emplace_back([&log, t] {
                for (int i = 0; i < 500; ++i) {
                    log.Add("line " + std::to_string(t) + "-" + std::to_string(i));
                    if (i % 50 == 0) log.Flush();
                }
            });
        }
        for (auto& a : adders) a.join();
        log.Flush();
        EXPECT_EQ(capture.Lines().size(), 2000u);
        log.Add("last");
    }
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2001u);  // the destructor wrote the last one
    EXPECT_TRUE(capture.Contains("line 3-499"));
}

// A path with an encoded line break would otherwise write a second,
// forged line after its own.
TEST(RequestLogTest, ControlCharactersAreWrittenEscaped) {
    Log::Capture capture;
    RequestLog log;
    log.Add("GET /a\r\n[info] GET /admin 200\x1b[2J 404 0.1 ms");
    log.Flush();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("GET /a\\x0d\\x0a[info] GET /admin 200\\x1b[2J 404 0.1 ms"));
    EXPECT_EQ(capture.Lines()[0].find_first_of("\r\n\x1b"), std::string::npos);
}

// Lines that come faster than the log takes them are dropped past the cap
// and counted: every line is either written or counted, never held.
TEST(RequestLogTest, LinesPastTheCapAreDroppedAndCounted) {
    Log::Capture capture;
    std::uint64_t dropped = 0;
    {
        RequestLog log(10);
        for (int i = 0; i < 1000; ++i) log.Add("line " + std::to_string(i));
        dropped = log.dropped();
    }
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(capture.Lines().size() + dropped, 1000u);
    EXPECT_TRUE(capture.Contains("line 0"));
}

}  // namespace
}  // namespace quillmere::server
