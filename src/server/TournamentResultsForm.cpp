#include "server/TournamentResultsForm.h"

#include <charconv>

#include "server/UrlForm.h"

namespace quillmere::server {

std::optional<int> TournamentResultsForm::ParseInt(std::string_view text) {
    if (text.empty() || text.size() > 11) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::vector<int>> TournamentResultsForm::ParsePlayback(std::string_view text, std::size_t maxEntries,
                                                                     std::string* error) {
    const auto fail = [&](std::string reason) -> std::optional<std::vector<int>> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (text.empty()) return fail("the playback is empty");
    std::vector<int> entries;
    std::size_t start = 0;
    for (;;) {
        auto end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        if (entries.size() >= maxEntries) return fail("the playback has more than " + std::to_string(maxEntries) + " entries");
        const auto value = ParseInt(text.substr(start, end - start));
        if (!value) return fail("playback entry " + std::to_string(entries.size() + 1) + " is not an integer");
        entries.push_back(*value);
        if (end == text.size()) break;
        start = end + 1;
    }
    return entries;
}

std::optional<TournamentResultsForm> TournamentResultsForm::Parse(std::string_view body, std::size_t maxPlayback,
                                                                  std::string* error) {
    const auto fail = [&](std::string reason) -> std::optional<TournamentResultsForm> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    std::string why;
    auto form = UrlForm::Parse(body, &why);
    if (!form) return fail(why);

    TournamentResultsForm out;
    const auto text = [&](const char* field, std::string& into, std::size_t maxLength, bool required) -> bool {
        const std::string* value = form->Find(field);
        if (!value || (required && value->empty())) {
            why = std::string("the field \"") + field + "\" is missing";
            return false;
        }
        if (value->size() > maxLength) {
            why = std::string("the field \"") + field + "\" is too long";
            return false;
        }
        into = *value;
        return true;
    };
    const auto number = [&](const char* field, int& into) -> bool {
        const std::string* value = form->Find(field);
        if (!value) {
            why = std::string("the field \"") + field + "\" is missing";
            return false;
        }
        const auto n = ParseInt(*value);
        if (!n) {
            why = std::string("the field \"") + field + "\" is not an integer";
            return false;
        }
        into = *n;
        return true;
    };
    if (!text("uid", out.uid, MAX_ID, true) || !text("name", out.name, MAX_NAME, false) ||
        !number("avatar", out.avatar) || !number("level", out.level) ||
        !number("tournamentAttemps", out.tournamentAttemps) || !text("tournamentId", out.tournamentId, MAX_ID, true) ||
        !number("score", out.score)) {
        return fail(why);
    }
    const std::string* playback = form->Find("playback");
    if (!playback) return fail("the field \"playback\" is missing");
    auto entries = ParsePlayback(*playback, maxPlayback, &why);
    if (!entries) return fail(why);
    out.playbackText = *playback;
    out.playback = std::move(*entries);
    return out;
}

}  // namespace quillmere::server
