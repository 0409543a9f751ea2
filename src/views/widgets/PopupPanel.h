#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/widgets/PrimaryButton.h"

namespace quillmere {

// The standard pop-up: the view's own object dims the whole screen (and
// takes the pointer, so nothing under it is touched); on it sits "Popup", a
// rounded white panel with a soft shadow and a coloured header ribbon
// "PopUpHeader" (round top corners) holding the bold white "PopUpHeaderText"
// and the small round close button "ClosePopUp" at its right end (its
// "Face" sinks a little while held). Under the
// header: the body text, and at the foot the row "Buttons".
class PopupPanel final {
public:
    struct Options {
        std::string header;
        std::string bodyName = "PopUpText";
        std::string panelName = "Popup";  // some pop-ups call theirs "PopUp"
        std::string body;
        glm::vec2 size{900.0f, 1000.0f};  // the panel, canvas units
        glm::vec4 headerColor{0.27f, 0.62f, 0.98f, 1.0f};
    };

    struct Parts {
        platform::SceneObject* root = nullptr;  // the view: a full-screen dimmed image
        platform::RectTransform* popup = nullptr;  // "Popup" (its panelName), centred on the screen
        platform::UiText* header = nullptr;  // "PopUpHeaderText"
        platform::UiText* body = nullptr;
        platform::Button* close = nullptr;  // "ClosePopUp"
        platform::RectTransform* buttons = nullptr;  // "Buttons", the row at the foot
    };

    // Builds the pop-up as `name` under `parent` (a canvas or an element
    // stretched over one).
    static Parts Create(platform::Scene& scene, platform::SceneObject& parent, const std::string& name,
                        const Options& options);
    // The same on an element that exists already (a layout's), stretched over its parent.
    static Parts Build(platform::Scene& scene, platform::RectTransform& root, const Options& options);
    // Adds a primary button to the foot row; the row's buttons share its
    // width, side by side and centred, each at most 480 units wide.
    static platform::Button& AddButton(platform::Scene& scene, const Parts& parts, const std::string& name,
                                       const std::string& label, PrimaryButton::Kind kind);

    static constexpr glm::vec4 DIM_COLOR{0.04f, 0.08f, 0.24f, 0.32f};
    static constexpr float CORNER_RADIUS = 48.0f;  // the panel's and the ribbon's top corners
    static constexpr float HEADER_HEIGHT = 170.0f;
    static constexpr float CLOSE_SIZE = 104.0f;  // the close button's diameter
    static constexpr float CLOSE_SINK = 6.0f;  // how far its face sinks while held
    static constexpr float BUTTON_ROW_HEIGHT = 150.0f;
    static constexpr float MARGIN = 48.0f;  // between the panel's edge and its contents
};

}  // namespace quillmere
