/*
 * Turns a GameData into its stored JSON text and back, and writes or deletes that text in a
 * settings store. Both directions go through the Fields list, so a member not named there is lost
 * on saving.
 */
#include "progress/GameData.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"

namespace quillmere {

GameData GameData::FromJson(const Json& j) {
    GameData data;
    json::Read(j, data);
    return data;
}

GameData GameData::FromJson(std::string_view text) {
    std::string error;
    const auto j = json::Parse(text, &error);
    if (!j) {
        Log::Error("Saved game cannot be read: " + error);
        // The defaults returned here have saveBlocked false, so saving them would go ahead.
        return GameData{};
    }
    return FromJson(*j);
}

std::string GameData::ToJson() const { return json::Dump(json::ToJson(*this)); }

bool GameData::Save(SettingsStore& store) const {
    if (saveBlocked) {
        Log::Error("Saved game not saved: the stored one could not be read and is left as it is");
        return false;
    }
    return store.SetString(SAVED_GAME_KEY, ToJson(), SAVED_GAME_GENERATIONS);
}

void GameData::ClearSavedData(SettingsStore& store) { store.DeleteKey(SAVED_GAME_KEY); }

}  // namespace quillmere
