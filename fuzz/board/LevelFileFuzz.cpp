// Arbitrary text into the level file reader; whatever it accepts is checked,
// copied, swiped, boosted and replayed. Nothing may crash, hang or trip a
// sanitizer, and an accepted level must be safe to play.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/LevelCheck.h"
#include "board/LevelData.h"
#include "board/Playback.h"
#include "platform/core/Log.h"

using namespace quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Log::SetLevel(Log::Level::Off);
        return true;
    }();
    (void)quiet;
    if (size > 64 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto catalogue = LevelData::Parse(text);
    if (!catalogue) return 0;

    // At most four levels and 400 cells per input, so one input stays quick:
    // a shuffle judges every push of every cell, so its cost grows with the
    // square of the board (a full 16 x 16 board takes a good part of a second
    // under the fuzzer's instrumentation).
    int levelBudget = 4, cellBudget = 400;
    for (const Level& design : catalogue->levels) {
        if (levelBudget-- == 0) break;
        cellBudget -= design.CellCount();
        if (cellBudget < 0 && levelBudget < 3) break;  // the first level always plays
        (void)LevelCheck::Problems(design);
        Level level(design);
        level.Initialize(static_cast<int>(size));
        // A fixed little game: swipes in every direction and each booster,
        // with cell numbers taken from the input.
        std::vector<int> moves;
        for (std::size_t i = 0; i < size && moves.size() < 24; ++i) {
            const int v = data[i] % 8;
            if (v < 5) {
                moves.push_back(v);  // 0 is a no-op swipe number
            } else {
                moves.push_back(0);
                moves.push_back(v - 5);
                moves.push_back(static_cast<int>(data[(i * 7) % size]) - 8);  // may lie outside the board
            }
        }
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const std::size_t recorded = level.playback.size();
            if (moves[i] != 0) {
                level.Step(static_cast<Direction>(moves[i]), true);
            } else if (i + 2 < moves.size()) {
                const int booster = moves[i + 1], cell = moves[i + 2];
                i += 2;
                if (booster == 0) level.Hammer(cell);
                if (booster == 1) level.Zap(cell);
                if (booster == 2) level.Shuffle();
            }
            // A replay only sees recorded moves, so the end is judged after those.
            if (level.playback.size() == recorded) continue;
            if (level.AllGoalsCompleted()) {
                level.FinishLevel();
                break;
            }
            if (level.Failed()) break;
        }
        (void)level.GetBestDirection();
        (void)level.ToString();
        const auto replay = Playback::RunPlayback(design, level.playback);
        if (replay && replay->ToString() != level.ToString()) __builtin_trap();  // replays must be exact
        (void)Playback::CheckPlayback(&level, &design);
    }
    return 0;
}
