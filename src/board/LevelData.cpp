/*
 * Turns the level catalogue text into Level objects and hands out single levels ready for play.
 * Parse builds the whole list or fails at the first bad entry, and Load turns such a failure into
 * a log line and an empty catalogue.
 */
#include "board/LevelData.h"

#include "board/LevelCheck.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/TextAssets.h"

namespace quillmere {

LevelData LevelData::Load(const TextAssets& assets) {
    const auto text = assets.Load("Levels");
    if (!text) return {};
    std::string error;
    auto data = Parse(*text, &error);
    if (!data) {
        Log::Error("The level catalogue was refused: " + error);
        return {};
    }
    return std::move(*data);
}

std::optional<LevelData> LevelData::Parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<LevelData> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    std::string parseError;
    const auto document = json::Parse(text, &parseError);
    if (!document) return fail(parseError);
    if (!document->is_object()) return fail("the file is not a JSON object");
    const auto it = document->find("levels");
    if (it == document->end() || !it->is_array()) return fail("the file has no \"levels\" list");

    LevelData data;
    data.levels.reserve(it->size());
    for (const auto& entry : *it) {
        Level level = Level::ReadJson(entry);
        std::string why;
        if (!entry.is_object()) {
            why = "not a level object";
        } else {
            LevelCheck::IsPlayable(level, &why);
        }
        // The number counts from 1: with two levels already stored, a bad third entry is reported
        // as "level 3".
        if (!why.empty()) return fail("level " + std::to_string(data.levels.size() + 1) + ": " + why);
        data.levels.push_back(std::move(level));
    }
    return data;
}

// Each call prepares the stored entry again, so asking for the same level twice resets what an
// earlier pointer shows. The pointer lasts only while the levels vector is not resized.
Level* LevelData::GetLevel(int level, int seed) {
    if (level < 1 || level > MaxLevel()) return nullptr;
    Level& entry = levels[static_cast<std::size_t>(level - 1)];
    entry.levelNumber = level;
    entry.Initialize(seed);
    return &entry;
}

}  // namespace quillmere
