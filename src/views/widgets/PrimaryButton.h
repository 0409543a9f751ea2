#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Image.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace quillmere {

// The pop-ups' big buttons: a pill (fully rounded ends) with white bold text
// over a softly darker lower edge; while held, the pill sinks onto the edge.
class PrimaryButton final {
public:
    enum class Kind { Go, Buy, Close };  // green, orange, grey

    // The button's object is "Name" under `parent` (a canvas or an element
    // in one), `size` canvas units including the edge, centred on its anchor.
    // Its children: "Edge" (the lower edge pill), "Face" (the pill that
    // sinks) and "Label" in the face; each pill is one sliced disc, so the
    // ends stay fully round at any size.
    static platform::Button& Create(platform::Scene& scene, platform::SceneObject& parent, const std::string& name,
                                    const std::string& label, Kind kind, glm::vec2 size = {480.0f, 150.0f});

    // The same on an element that exists already (a layout's), sized by its
    // rect; the label's text object is named `labelName`, and keeps
    // `labelInset` canvas units more clear on each side (for a lamp or an
    // icon in the button), staying centred.
    static platform::Button& Build(platform::Scene& scene, platform::SceneObject& root, const std::string& label,
                                   Kind kind, const std::string& labelName = "Label", float labelInset = 0.0f);

    static glm::vec4 FaceColor(Kind kind);
    static glm::vec4 EdgeColor(Kind kind);
    // How tall the lower edge shows at rest, and how far the face sinks, in canvas units.
    static float EdgeHeight(glm::vec2 size);
    static float SinkDepth(glm::vec2 size);
    // The white disc (sliced at its middle) the pills are drawn from.
    static std::shared_ptr<const platform::Image> Disc();
};

}  // namespace quillmere
