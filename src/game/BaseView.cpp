/*
 * Attaches a new view to the controller and the scene tree and leaves it hidden, and finds objects
 * by name with a depth-first walk.
 */
#include "game/BaseView.h"

#include "platform/scene/SceneObject.h"

namespace quillmere {

BaseView& BaseView::Create(Game& controller, platform::SceneObject* parent) {
    game = &controller;
    if (parent != nullptr) Object().SetParent(parent, false);
    Create();
    Visible(false, false);
    return *this;
}

platform::SceneObject* BaseView::FindRecursive(std::string_view name) const { return FindRecursive(Object(), name); }

platform::SceneObject* BaseView::FindRecursive(platform::SceneObject& object, std::string_view name) {
    if (object.Name() == name) return &object;
    for (platform::SceneObject* child : object.Children()) {
        // An inactive child hides its whole subtree from the search, but the starting object is
        // tested even when inactive.
        if (!child->ActiveSelf()) continue;
        if (platform::SceneObject* found = FindRecursive(*child, name)) return found;
    }
    return nullptr;
}

void EmptyView::Visible(bool visible, bool /*animate*/) { Object().SetActive(visible); }

}  // namespace quillmere
