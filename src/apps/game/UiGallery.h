#pragma once

namespace quillmere {

namespace platform {
class Scene;
}

// The interface page: the standard pop-up over the dimmed sky, with wrapped
// body text and an inline coin, booster tiles with count badges (circles and
// a pill), big numbers in bold, and primary buttons in two sizes (one shown
// held), so the look can be judged on screen.
class UiGallery final {
public:
    static void Build(platform::Scene& scene);
};

}  // namespace quillmere
