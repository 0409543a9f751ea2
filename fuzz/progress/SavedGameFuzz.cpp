// Saved-game texts from the store, the cloud or an import: reading must never
// crash, and a record written back must read as the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "progress/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace quillmere;
    static const bool quiet = [] {
        Log::SetLevel(Log::Level::Off);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);

    if (const auto at = Timestamp::Parse(text)) {
        if (Timestamp::Parse(Timestamp::Format(*at, std::chrono::minutes{0})) != at) std::abort();
    }

    (void)GameData::CheckSavedGame(text);
    GameData data = GameData::FromJson(text);
    const std::string written = data.ToJson();
    if (GameData::FromJson(std::string_view(written)).ToJson() != written) std::abort();

    // The queries the menu and the screens make right after loading.
    (void)data.HasUnopenedChest();
    (void)data.NoBoostersLeft();
    for (int b = -1; b < 4; ++b) (void)data.BoosterCount(static_cast<Booster>(b));
    for (int spot = -1; spot < 6; ++spot) (void)data.GetFlowerId(spot);
    (void)data.NextFlowerUnlockProgress();
    (void)data.FlowersRemaining();
    (void)data.DisplayDailyChestNotification();
    (void)data.DailyChestTimeToOpen();
    (void)data.NextFlowerRegenerationTimeLeft();
    (void)data.CheckIfFlowersShouldWakeUp();
    (void)data.ShowReturnToFailedLevelButton();
    return 0;
}
