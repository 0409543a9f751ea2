/*
 * Keeps one focused button and draws an outline round it. Order gathers the buttons a key press
 * may reach and sorts them into rows; Move picks a neighbour from that list and hands it to Focus.
 * LateUpdate then checks the focused button anew and shows, hides or fits the outline, which Of
 * has built beforehand on a canvas of its own.
 */
#include "platform/ui/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {
namespace {

constexpr int OUTLINE_SIDE = 64;  // pixels of the picture
constexpr float OUTLINE_RADIUS = 28.0f;
constexpr float OUTLINE_STROKE = 8.0f;
// A deep blue that stands apart from the sky, the panels and every button face.
constexpr glm::vec4 RING_COLOR{0.08f, 0.22f, 0.75f, 1.0f};

// An inactive object cuts off its whole subtree, while a button that fails the test drops out
// alone. The RectTransform check matters later: ScreenRectOf dereferences it without asking.
void CollectButtons(const SceneObject& object, std::vector<Button*>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* button = object.GetComponent<Button>();
        button != nullptr && button->IsActiveAndEnabled() && button->interactable &&
        object.GetComponent<RectTransform>() != nullptr && FocusRing::Shown(*button)) {
        out.push_back(button);
    }
    for (const SceneObject* child : object.Children()) CollectButtons(*child, out);
}

Rect ScreenRectOf(const Button& button) { return button.Object().GetComponent<RectTransform>()->ScreenRect(); }

}  // namespace

FocusRing& FocusRing::Of(Scene& scene) {
    if (FocusRing* ring = scene.FindComponent<FocusRing>()) return *ring;
    SceneObject& object = scene.CreateObject("FocusRing");
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = SORTING_ORDER;
    FocusRing& ring = object.AddComponent<FocusRing>();
    SceneObject& outline = scene.CreateObject("Outline", &object);
    ring.rect_ = &outline.AddComponent<RectTransform>();
    // Anchors and pivot at zero make anchoredPosition the outline's bottom-left corner in canvas
    // units, which LateUpdate relies on.
    ring.rect_->anchorMin = glm::vec2(0.0f);
    ring.rect_->anchorMax = glm::vec2(0.0f);
    ring.rect_->pivot = glm::vec2(0.0f);
    ring.outline_ = &outline.AddComponent<UiImage>();
    ring.outline_->sprite = Outline();
    ring.outline_->type = UiImage::Type::Sliced;
    ring.outline_->color = RING_COLOR;
    ring.outline_->raycastTarget = false;  // the pointer goes through to the button
    // Picture pixels per canvas unit, so the stroke is WIDTH units wide.
    ring.outline_->pixelsPerUnit = OUTLINE_STROKE / WIDTH;
    outline.SetActive(false);
    return ring;
}

// Multiplies the scales from the button up to, but not including, the canvas's object. A panel at
// 0.95 holding a button at 0.94 gives 0.893, not shown yet, though either alone would pass.
bool FocusRing::Shown(const Button& button) {
    constexpr float GROWN = 0.9f;  // of its size on the canvas
    glm::vec2 scale(1.0f);
    for (const SceneObject* at = &button.Object(); at != nullptr && at->GetComponent<Canvas>() == nullptr;
         at = at->Parent()) {
        scale *= glm::vec2(std::abs(at->localScale.x), std::abs(at->localScale.y));
    }
    return scale.x >= GROWN && scale.y >= GROWN;
}

std::vector<Button*> FocusRing::Order(const SceneObject& root) { return Order(std::vector<const SceneObject*>{&root}); }

std::vector<Button*> FocusRing::Order(const std::vector<const SceneObject*>& roots) {
    std::vector<Button*> buttons;
    for (const SceneObject* root : roots) {
        if (root != nullptr) CollectButtons(*root, buttons);
    }
    // Rows first: a button whose centre lies within half a height of the
    // row's first button is in that row.
    std::stable_sort(buttons.begin(), buttons.end(), [](const Button* a, const Button* b) {
        return ScreenRectOf(*a).Center().y > ScreenRectOf(*b).Center().y;
    });
    // Rows are numbered in a pass of their own because "near enough in height" is not transitive
    // and cannot serve as a sort's comparison. With heights of 100 and centres at 500, 460 and
    // 440, the second is 40 from the first and joins row 0; the third is 60 away and opens row 1,
    // though only 20 below the second.
    std::vector<int> row(buttons.size(), 0);
    float rowTop = 0.0f;
    float rowHalf = 0.0f;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Rect r = ScreenRectOf(*buttons[i]);
        if (i == 0 || std::abs(r.Center().y - rowTop) > rowHalf) {
            row[i] = i == 0 ? 0 : row[i - 1] + 1;
            rowTop = r.Center().y;
            rowHalf = r.size.y * 0.5f;
        } else {
            row[i] = row[i - 1];
        }
    }
    std::vector<std::size_t> index(buttons.size());
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
    std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        if (row[a] != row[b]) return row[a] < row[b];
        return ScreenRectOf(*buttons[a]).Center().x < ScreenRectOf(*buttons[b]).Center().x;
    });
    std::vector<Button*> ordered;
    ordered.reserve(buttons.size());
    for (const std::size_t i : index) ordered.push_back(buttons[i]);
    return ordered;
}

Button* FocusRing::Move(const SceneObject& root, bool backwards) {
    return Move(std::vector<const SceneObject*>{&root}, backwards);
}

Button* FocusRing::Move(const std::vector<const SceneObject*>& roots, bool backwards) {
    const std::vector<Button*> buttons = Order(roots);
    if (buttons.empty()) {
        Clear();
        return nullptr;
    }
    // Focused gives null when nothing is focused, so that case and a button outside the roots both
    // land at end().
    const auto at = std::find(buttons.begin(), buttons.end(), Focused());
    const auto n = static_cast<std::ptrdiff_t>(buttons.size());
    std::ptrdiff_t next = 0;
    if (at == buttons.end()) {
        next = backwards ? n - 1 : 0;
    } else {
        // Going back adds n − 1 instead of subtracting 1, which keeps the dividend from turning
        // negative: from 0 of 3 buttons, (0 + 2) % 3 = 2.
        next = ((at - buttons.begin()) + (backwards ? n - 1 : 1)) % n;
    }
    Focus(buttons[static_cast<std::size_t>(next)]);
    return Focused();
}

// Runs LateUpdate at once, so the outline is up to date on return and a button that takes no
// presses is already dropped. The button needs a RectTransform, which ScreenRectOf reads.
void FocusRing::Focus(Button* button) {
    focused_ = button != nullptr ? button->GetHandle<Button>() : Handle<Button>();
    LateUpdate();
}

Button* FocusRing::Focused() const {
    Button* button = focused_.Get();
    if (button == nullptr || !button->IsActiveAndEnabled() || !button->interactable) return nullptr;
    return button;
}

void FocusRing::LateUpdate() {
    if (rect_ == nullptr) return;
    Button* button = Focused();
    // Dropping the handle means a button that is enabled again later does not get the focus back
    // by itself.
    if (button == nullptr) focused_ = {};
    rect_->Object().SetActive(button != nullptr);
    if (button == nullptr) return;
    // Follows the button as it moves (pop-ups slide in, buttons sink).
    const float scale = Object().GetComponent<Canvas>()->ScaleFactor();
    const Rect area = ScreenRectOf(*button);
    // Pixels become canvas units before the margin is added. At scale 2 a button at (100, 50) of
    // 200 × 100 pixels gives position (32, 7) and size 136 × 86, 18 units more on each side.
    rect_->anchoredPosition = area.min / scale - glm::vec2(MARGIN + WIDTH);
    rect_->sizeDelta = area.size / scale + glm::vec2(2.0f * (MARGIN + WIDTH));
}

std::shared_ptr<const Image> FocusRing::Outline() {
    static const std::shared_ptr<const Image> picture = [] {
        auto image = std::make_shared<Image>();
        image->name = "FocusRing";
        image->width = OUTLINE_SIDE;
        image->height = OUTLINE_SIDE;
        image->rgba.assign(static_cast<std::size_t>(OUTLINE_SIDE * OUTLINE_SIDE * 4), 255);
        const float half = OUTLINE_SIDE * 0.5f;
        for (int y = 0; y < OUTLINE_SIDE; ++y) {
            for (int x = 0; x < OUTLINE_SIDE; ++x) {
                // Distance from the rounded square's edge, antialiased over a pixel.
                const glm::vec2 p(std::abs(static_cast<float>(x) + 0.5f - half),
                                  std::abs(static_cast<float>(y) + 0.5f - half));
                // Distance is taken from an inner square of half-side 32 − 28 = 4. At the middle
                // of the right edge q is (27.5, 0) and outside is −0.5, fully covered; near the
                // centre outside is −28, and the second factor below clears the pixel.
                const glm::vec2 q = glm::max(p - glm::vec2(half - OUTLINE_RADIUS), glm::vec2(0.0f));
                const float outside = std::sqrt(q.x * q.x + q.y * q.y) - OUTLINE_RADIUS;  // < 0 inside the shape
                const float coverage =
                    std::clamp(0.5f - outside, 0.0f, 1.0f) * std::clamp(outside + OUTLINE_STROKE + 0.5f, 0.0f, 1.0f);
                image->rgba[static_cast<std::size_t>((y * OUTLINE_SIDE + x) * 4 + 3)] =
                    static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
            }
        }
        // The slice must hold the whole arc: 28 + 2 = 30 pixels from each side leaves 64 − 60 = 4
        // in the middle to stretch.
        const float corner = OUTLINE_RADIUS + 2.0f;
        image->border = SliceBorder{corner, corner, corner, corner};
        return std::shared_ptr<const Image>(image);
    }();
    return picture;
}

}  // namespace quillmere::platform
