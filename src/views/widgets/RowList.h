#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Json.h"
#include "platform/scene/Handle.h"

namespace quillmere {

class BaseView;

namespace platform {
class RectTransform;
class SceneObject;
class ScrollList;
class UiText;
}  // namespace platform

// The rows of a scrolling list, made from the list's hidden template row:
// the template's own node of the view's layout is built again under the
// template's parent (the list's content) for each row, one under the other
// from where the template stands, and the content grows to hold them. The
// content's parent scrolls it (a platform::ScrollList is added to it).
class RowList final {
public:
    // Finds the template `name` among the view's objects and its node in the
    // layout `resource` (the view's own), and hides the template. False when
    // either is missing.
    bool Find(BaseView& view, std::string_view resource, std::string_view name);

    // A new row below the others, active; null when the template was not found.
    platform::SceneObject* Add();
    // Destroys every row made.
    void Clear();
    // Scrolls back to the first row.
    void ScrollToTop();

    std::size_t Count() const { return rows_.size(); }
    // The rows made, in order (rows destroyed by someone else are skipped).
    std::vector<platform::SceneObject*> Rows() const;
    platform::SceneObject* Template() const { return template_; }

    static constexpr float SPACING = 16.0f;  // canvas units between rows
    // The player's own row is tinted with this.
    static constexpr glm::vec4 OWN_ROW_COLOR{1.0f, 0.85f, 0.35f, 1.0f};

    // The row's text `name` becomes `text`; a text from outside the game
    // (a name) is shown with its tags as the characters they are.
    static void SetText(platform::SceneObject& row, std::string_view name, std::string text, bool fromOutside = false);
    static void MarkOwn(platform::SceneObject& row);

private:
    platform::SceneObject* template_ = nullptr;
    platform::RectTransform* content_ = nullptr;
    const BaseView* view_ = nullptr;
    std::optional<Json> node_;
    float contentHeight_ = 0.0f;  // the content's own height, before any row
    std::vector<platform::Handle<platform::SceneObject>> rows_;
};

}  // namespace quillmere
