/*
 * Turns a posted form body into a checked tournament result. UrlForm splits and decodes the body,
 * two local helpers copy the text and number fields with their limits, and Playback parses the
 * recording last. The first problem stops the work, and its reason is handed to the caller.
 */
#include "server/TournamentResultsForm.h"

#include <charconv>
#include <limits>

#include "board/Playback.h"
#include "server/SafeText.h"
#include "server/UrlForm.h"

namespace quillmere::server {

std::optional<int> TournamentResultsForm::ParseInt(std::string_view text) {
    // The longest int, -2147483648, has 11 characters, so longer text is refused, even if it is
    // only padded with zeros.
    if (text.empty() || text.size() > 11) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the "a" and is refused. Spaces, a leading "+"
    // and values beyond int fail too.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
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
    // An optional field may be empty but must still be posted. The length is counted in bytes
    // after decoding.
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
    // `into` is written only once the value has passed each test; otherwise `why` holds the
    // reason.
    const auto number = [&](const char* field, int& into, int min, int max) -> bool {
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
        if (*n < min || *n > max) {
            why = std::string("the field \"") + field + "\" must be from " + std::to_string(min) + " to " +
                  std::to_string(max);
            return false;
        }
        into = *n;
        return true;
    };
    // With the full int range as limits, the attempts and the score need only be valid integers,
    // so negative ones pass.
    constexpr int MIN_INT = std::numeric_limits<int>::min();
    constexpr int MAX_INT = std::numeric_limits<int>::max();
    // The chain stops at the first false, so `why` still describes that field when it is returned.
    if (!text("uid", out.uid, MAX_ID, true) || !text("name", out.name, MAX_NAME_BYTES, false) ||
        !number("avatar", out.avatar, 0, MAX_AVATAR) || !number("level", out.level, 1, MAX_LEVEL) ||
        !number("tournamentAttemps", out.tournamentAttemps, MIN_INT, MAX_INT) ||
        !text("tournamentId", out.tournamentId, MAX_ID, true) || !number("score", out.score, MIN_INT, MAX_INT)) {
        return fail(why);
    }
    out.name = SafeText::CleanName(out.name);
    const std::string* playback = form->Find("playback");
    if (!playback) return fail("the field \"playback\" is missing");
    // The caller's maxPlayback is the cap here; MAX_PLAYBACK is not applied by this method.
    auto entries = Playback::FromText(*playback, &why, maxPlayback);
    if (!entries) return fail(why);
    out.playbackText = *playback;
    out.playback = std::move(*entries);
    return out;
}

}  // namespace quillmere::server
