/*
 * Converts the display record to and from JSON text and keeps that text in a SettingsStore under
 * one key. Loading parses without exceptions, lets json::Read lay the stored fields over the
 * defaults, and only then checks ranges. Saving writes the fields as they are, so the range rules
 * apply on the way in.
 */
#include "platform/app/DisplaySettings.h"

#include "platform/core/Json.h"
#include "platform/core/SettingsStore.h"

namespace quillmere::platform {
namespace {

// Wider than any screen in points, and never below the smallest window.
constexpr int MIN_SIDE = 64;
constexpr int MAX_SIDE = 16384;
constexpr int MAX_OFFSET = 65536;

bool Plausible(const std::optional<int>& at) { return !at || (*at > -MAX_OFFSET && *at < MAX_OFFSET); }

}  // namespace

bool DisplaySettings::IsTextSize(int percent) {
    for (const int size : TEXT_SIZES) {
        if (size == percent) return true;
    }
    return false;
}

std::string DisplaySettings::ToJson() const {
    Json out;
    json::Write(out, *this);
    return out.dump();
}

DisplaySettings DisplaySettings::FromJson(const std::string& text) {
    DisplaySettings settings;
    const Json in = Json::parse(text, nullptr, false);
    if (in.is_discarded()) return settings;
    json::Read(in, settings);
    const DisplaySettings defaults;
    const auto side = [](int value) { return value >= MIN_SIDE && value <= MAX_SIDE; };
    // The two sides fall back as a pair: a stored 30 by 900 becomes 540 by 960, not 540 by 900.
    if (!side(settings.windowWidth) || !side(settings.windowHeight)) {
        settings.windowWidth = defaults.windowWidth;
        settings.windowHeight = defaults.windowHeight;
    }
    if (!IsTextSize(settings.textSize)) settings.textSize = defaults.textSize;
    // One offset out of range clears both, so x 70000 with y 20 reads as no position at all.
    if (!Plausible(settings.windowX) || !Plausible(settings.windowY)) {
        settings.windowX.reset();
        settings.windowY.reset();
    }
    return settings;
}

DisplaySettings DisplaySettings::Load(SettingsStore& store) {
    const std::optional<std::string> text = store.GetString(KEY);
    return text ? FromJson(*text) : DisplaySettings{};
}

bool DisplaySettings::Save(SettingsStore& store) const { return store.SetString(KEY, ToJson()); }

}  // namespace quillmere::platform
