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

}  // namespace
}  // namespace quillmere::server
