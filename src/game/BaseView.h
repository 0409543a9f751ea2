#pragma once

#include <string_view>

#include "board/Step.h"
#include "game/View.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace quillmere {

class Game;
class GameData;

// The base of every screen, panel and overlay: a component on the scene
// object the view draws with (its own loaded copy of a layout or model, or
// the controller's object). The view manager calls the five operations
// below; each does nothing unless the view overrides it.
class BaseView : public platform::Component {
public:
    // The controller, set once when the view is created.
    Game* game = nullptr;

    // The manager's set-up of a new view: stores `game`, puts the view's
    // object under `parent` (when given) keeping its local placement, then
    // runs Create() and Visible(false, false), so every view starts hidden.
    BaseView& Create(Game& controller, platform::SceneObject* parent);

    // One-time set-up after the view is bound to its object: find named
    // children, load assets, subscribe buttons.
    virtual void Create() {}
    // Show or hide; `animate` asks for the view's own show or hide animation.
    virtual void Visible(bool /*visible*/, bool /*animate*/) {}
    // The topmost view is now `view`; every existing view hears it, visible or not.
    virtual void ViewChanged(View /*view*/, bool /*animate*/) {}
    // The saved game changed.
    virtual void DataUpdated(const GameData& /*data*/) {}
    // The board took these steps.
    virtual void Step(const Steps& /*steps*/) {}

    // The first object with this exact name among the view's own object (or
    // `object`) and its active descendants, depth first; null when none.
    platform::SceneObject* FindRecursive(std::string_view name) const;
    static platform::SceneObject* FindRecursive(platform::SceneObject& object, std::string_view name);
    // The component T on the object FindRecursive(name) finds; null when either is missing.
    template <class T>
    T* FindRecursive(std::string_view name) const {
        platform::SceneObject* found = FindRecursive(name);
        return found != nullptr ? found->GetComponent<T>() : nullptr;
    }
};

// A view that only shows or hides its object (the loading spinner).
class EmptyView final : public BaseView {
public:
    void Visible(bool visible, bool animate) override;
};

}  // namespace quillmere
