/*
 * Loads level files and turns them into Level objects that have passed LevelCheck. ReadDocument
 * does the file reading and parsing for both loaders, and LevelList decides whether the document
 * is a list of levels or something else. Failures travel as an empty optional plus a reason, and
 * callers may pass null when they don't want the reason.
 */
#include "apps/levels/LevelFile.h"

#include <cstdlib>

#include "board/LevelCheck.h"
#include "platform/core/Files.h"

namespace quillmere::levels {

std::optional<Json> LevelFile::ReadDocument(const std::string& path, std::string* error) {
    std::string why;
    const auto text = ReadTextFile(path, &why);
    if (!text) {
        if (error != nullptr) *error = "cannot read " + path + ": " + why;
        return std::nullopt;
    }
    auto document = json::Parse(*text, &why);
    if (!document) {
        if (error != nullptr) *error = path + " is not JSON: " + why;
        return std::nullopt;
    }
    return document;
}

// The pointer leads into the given document, so that document must outlive it and stay unchanged
// while it is used.
const Json* LevelFile::LevelList(const Json& document) {
    if (!document.is_object()) return nullptr;
    const auto it = document.find("levels");
    if (it == document.end() || !it->is_array()) return nullptr;
    return &*it;
}

std::optional<Level> LevelFile::ReadLevel(const std::string& path, int number, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Level> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    std::string why;
    const auto document = ReadDocument(path, &why);
    if (!document) return fail(why);
    if (!document->is_object()) return fail(path + " holds neither a level file nor a level object");

    const Json* entry = nullptr;
    if (const Json* list = LevelList(*document)) {
        // The number is checked before it becomes an index: in a list of 3 levels, 1 to 3 map to
        // entries 0 to 2, and 0 or 4 is refused with the count.
        if (number < 1 || number > static_cast<int>(list->size())) {
            return fail(path + " has no level " + std::to_string(number) + " (it holds " +
                        std::to_string(list->size()) + " levels)");
        }
        entry = &(*list)[static_cast<std::size_t>(number - 1)];
        if (!entry->is_object())
            return fail("level " + std::to_string(number) + " of " + path + " is not a level object");
    } else {
        // Without a list the whole document is taken as the level, so a number other than 1 would
        // ask for something that cannot exist.
        if (number != 1) return fail(path + " holds a single level, not level " + std::to_string(number));
        entry = &*document;
    }
    Level level = Level::ReadJson(*entry);
    if (!LevelCheck::IsPlayable(level, &why)) {
        return fail("level " + std::to_string(number) + " of " + path + " cannot be played: " + why);
    }
    return level;
}

std::optional<std::vector<Level>> LevelFile::ReadLevels(const std::string& path, std::string* error) {
    std::string why;
    const auto document = ReadDocument(path, &why);
    if (!document) {
        if (error != nullptr) *error = why;
        return std::nullopt;
    }
    const Json* list = LevelList(*document);
    if (list == nullptr) {
        if (error != nullptr) *error = path + " has no \"levels\" list";
        return std::nullopt;
    }
    std::vector<Level> levels;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        Level level = Level::ReadJson(entry);
        if (!entry.is_object())
            why = "not a level object";
        else if (LevelCheck::IsPlayable(level, &why))
            why.clear();
        // An empty reason is the mark of a good entry, which is why the playable case clears it.
        // One bad entry refuses the whole file, so callers never get a shortened list whose
        // positions no longer match the file.
        if (!why.empty()) {
            if (error != nullptr)
                *error = "level " + std::to_string(i + 1) + " of " + path + " cannot be played: " + why;
            return std::nullopt;
        }
        levels.push_back(std::move(level));
    }
    return levels;
}


}  // namespace quillmere::levels
