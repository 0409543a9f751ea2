#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// Wall-clock instants at the resolution of the stored timestamp text: ticks of
// 100 ns since the Unix epoch (UTC).
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using TimePoint = std::chrono::time_point<std::chrono::system_clock, Ticks>;

// The game's clock and calendar. Everything that compares times with "now"
// (daily chest, flower waking, sessions) asks this clock, so tests and tools
// can put it at an exact instant and in an exact time zone.
class Clock final {
public:
    // The current instant.
    static TimePoint Now();
    // The local offset from UTC in effect at `at` (daylight saving included).
    static std::chrono::minutes LocalOffset(TimePoint at);
    // Local midnight that starts the calendar day holding `at`.
    static TimePoint LocalMidnight(TimePoint at);

    // Replaces the clock for as long as it exists (tests, tools). Overrides do
    // not nest across threads: the game reads the clock on one thread.
    class Override final {
    public:
        // A stopped clock at `now`, in a zone with the fixed `offset` from UTC.
        explicit Override(TimePoint now, std::chrono::minutes offset = std::chrono::minutes{0});
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

        void Set(TimePoint now) { now_ = now; }
        void Advance(Ticks by) { now_ += by; }
        // A time-zone change: the instant stays, the local reading moves.
        void SetOffset(std::chrono::minutes offset) { offset_ = offset; }

    private:
        friend class Clock;
        TimePoint now_;
        std::chrono::minutes offset_;
        Override* previous_;
    };

private:
    static Override*& Current();
};

// The stored text form of an instant: local date and time with seven
// fractional second digits and the local offset, "2026-12-23T14:30:00.1234567+01:00".
class Timestamp final {
public:
    // The text of `at` in the local zone of the clock.
    static std::string Format(TimePoint at);
    // The text of `at` with a given offset.
    static std::string Format(TimePoint at, std::chrono::minutes offset);
    // The instant a text names; std::nullopt when it is not in the form above.
    // Accepts 0 to 7 fractional digits and "Z" for UTC; an offset is required.
    static std::optional<TimePoint> Parse(std::string_view text);
    // How a stored timestamp field reads: an empty text is now; a text that
    // does not parse is logged and also read as now.
    static TimePoint Read(std::string_view text);
    static std::string Now() { return Format(Clock::Now()); }
};

}  // namespace quillmere
