#pragma once

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

// A count on a control's corner (boosters left, new items): bold white text
// on a coloured disc with a white rim. One or two characters make a circle;
// longer texts widen it into a pill, round ends kept.
class Badge final {
public:
    // The badge "Name" under `parent`, `height` canvas units tall, centred on
    // its anchor (put the anchor on the control's corner). Its children:
    // "Fill" (the coloured disc in the rim) and "Count" (the text).
    static platform::RectTransform& Create(platform::Scene& scene, platform::SceneObject& parent,
                                           const std::string& name, const std::string& text, glm::vec4 color = COLOR,
                                           float height = 76.0f);
    // The same on an element that exists already (a layout's).
    static platform::RectTransform& Build(platform::Scene& scene, platform::RectTransform& root,
                                          const std::string& text, glm::vec4 color = COLOR, float height = 76.0f);
    // Shows another text and fits the badge's width to it.
    static void SetText(platform::RectTransform& badge, const std::string& text);
    // The width for a text at a height: the height itself up to two
    // characters, then a little over half the letter size per character more.
    static float Width(std::string_view text, float height);

    static constexpr glm::vec4 COLOR{0.96f, 0.27f, 0.38f, 1.0f};  // a warm red
    static constexpr float RIM = 0.08f;  // of the height
    static constexpr float LETTER = 0.58f;  // the text's size, of the height
};

}  // namespace quillmere
