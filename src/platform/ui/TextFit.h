#pragma once

#include <string>
#include <vector>

#include "platform/ui/Rect.h"

namespace quillmere::platform {

class FontMetrics;
class Scene;
class SceneObject;

// Interface texts that a player would not see whole: laid out (at the text
// size in force) they need more room than their rectangle gives, their
// lines reach past the screen's edge, or a picture of their control is
// drawn over part of them (an icon, a lamp, a close button). Texts inside a scroll list may scroll
// out of sight, so only their fit is checked there. One line per text:
// "NAME "TEXT": why".
std::vector<std::string> ClippedTexts(const Scene& scene, const FontMetrics& metrics);

// World texts (counts drawn on models: goal counters, countdowns) that a
// player would not see whole: they reach past the screen's edge, run into
// another world text, or a model of another group stands in front of them
// (a daisy before a counter, a neighbour's gem over a digit). Fading texts
// (opacity below a half: floating effects) are left out. Same lines as
// ClippedTexts.
std::vector<std::string> ClippedWorldTexts(const Scene& scene, const FontMetrics& metrics);

// The screen rectangle (pixels, origin bottom-left) of the letters of the
// interface text on `object` as laid out now; empty when nothing is drawn.
Rect InkedRect(const SceneObject& object, const FontMetrics& metrics, float textScale);
// The same for the world text (TextRenderer) on `object`, as the main camera shows it.
Rect WorldTextRect(const SceneObject& object, const FontMetrics& metrics);

}  // namespace quillmere::platform
