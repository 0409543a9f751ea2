#pragma once

namespace quillmere {

namespace platform {
class Scene;
}

// The interface page: a pop-up panel with a header ribbon, wrapped body
// text in both weights, the alignments, a shrunk text, big numbers and the
// primary buttons (one shown held), so the look can be judged on screen.
class UiGallery final {
public:
    static void Build(platform::Scene& scene);
};

}  // namespace quillmere
