#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/Step.h"
#include "game/BaseView.h"
#include "game/View.h"
#include "platform/scene/Handle.h"

namespace quillmere {

class Game;
class GameData;

// Adds a view's component to a scene object.
using ViewMaker = std::function<BaseView&(platform::SceneObject& object)>;

// How a view comes to exist.
enum class ViewCreation {
    OnController,  // at start, on the controller's object
    OnLogo,  // at start, on the object "Logo" (made when there is none)
    Loaded,  // at start, a copy of its layout under its parent
    LazyLoaded,  // the same at its first Get
    LazyCreated,  // at its first Get, on a new object named after its resource
    DebugMenu,  // at start, on the controller's object, in a game with the development menu only
};

// One screen of a game: which view, how it is made, from which layout,
// under which parent, and its class.
struct ViewRow {
    View view = View::None;
    ViewCreation creation = ViewCreation::OnController;
    std::string resource;  // the layout ("_Views/Shop"); for LazyCreated the object's name
    std::string parent;  // "Canvas", "SafeArea" or empty (the scene root)
    ViewMaker make;
    bool beneathPopUps = false;  // drawn beneath every other pop-up (the first child of its parent)
};

// The screens a game is built with, in the order they are made: the eager
// ones are created in this order and hear broadcasts in it. The screens'
// library provides the game's table; a view without a row (or without a
// class) is never created, and `Get` finds nothing.
class ViewTable final {
public:
    ViewTable() = default;
    ViewTable(std::initializer_list<ViewRow> rows) : rows_(rows) {}

    // A row at the end; a row of the same view is replaced in its place.
    void Add(ViewRow row);
    // The view's class, to set or replace; a view the table has no row for
    // gets one at the end, made on the controller's object.
    ViewMaker& operator[](View view);
    void Remove(View view);
    const ViewRow* Find(View view) const;
    bool Contains(View view) const { return Find(view) != nullptr && Find(view)->make != nullptr; }

    std::vector<ViewRow>::const_iterator begin() const { return rows_.begin(); }
    std::vector<ViewRow>::const_iterator end() const { return rows_.end(); }

private:
    std::vector<ViewRow> rows_;
};

// The view manager: creates every view, keeps the stack of visible views and
// forwards the three broadcasts.
//
// When things happen. Every operation takes effect at once, inside the call:
// by the time Change, Open, Close, PopToPrevious, PopUntil, SetVisible or
// Destroy returns, the stack is updated and the views concerned have been
// told. A view may call the manager from inside any of its own operations
// (a button that closes its own pop-up, a Visible that opens another view);
// the inner call runs to its end first. Destroy removes the view from the
// manager at once; its scene object goes at the end of the frame (so a view
// destroying itself may finish what it is doing).
//
// In which order. Change hides the old views bottom to top, shows the new one
// (unless it was already visible), then broadcasts ViewChanged. Open shows
// the pushed view, then broadcasts. PopToPrevious hides the top, then
// broadcasts the new top (None on an empty stack); the uncovered view is not
// shown again, it never stopped being visible. Broadcasts (ViewChanged,
// DataUpdated, Step) reach every view that exists, in creation order: the
// eager views first, in the order Create makes them, then lazy views in the
// order of their first Get. A view created or destroyed during a broadcast
// is not told in that broadcast.
class Views final {
public:
    Views(const Views&) = delete;
    Views& operator=(const Views&) = delete;

    // Creates the eager views (on the controller's object, on "Logo", or
    // loaded under "Canvas" and "SafeArea") and registers the lazy ones, in
    // the table's order; then the goals view loads its assets. `debugMenu`
    // creates the debug menu as well.
    static std::unique_ptr<Views> Create(Game& game, const ViewTable& table, bool debugMenu);

    // The stack of visible views, the last on top.
    const std::vector<View>& visibleViews() const { return visibleViews_; }
    View topMostView() const { return visibleViews_.empty() ? View::None : visibleViews_.back(); }

    // The view; a lazy view is created (hidden) by its first Get. Null for
    // None, for a view the game has no class for, and after Destroy of an eager view.
    BaseView* Get(View view);
    template <class T>
    T* Get(View view) {
        return dynamic_cast<T*>(Get(view));
    }

    // Change and Open of a view the game has no class for do nothing and give null.
    // The whole stack becomes `view` alone.
    BaseView* Change(View view, bool animate);
    template <class T>
    T* ChangeView(View view, bool animate) {
        return dynamic_cast<T*>(Change(view, animate));
    }
    // Pushes `view` on top; nothing at all when it is already on the stack.
    BaseView* Open(View view, bool animate);
    template <class T>
    T* Open(View view, bool animate) {
        return dynamic_cast<T*>(Open(view, animate));
    }
    // The top view is popped (always animated); a view lower on the stack
    // is only hidden and keeps its place.
    void Close(View view, bool animate);
    void PopToPrevious(bool animate);
    // Pops until `view` is on top, or the stack is empty.
    void PopUntil(View view);
    // Broadcasts ViewChanged(view, animate).
    void Changed(View view, bool animate);
    void DestroyTopMost() { Destroy(topMostView()); }
    void Destroy(View view);

    bool IsCurrent(View view) const { return topMostView() == view; }
    bool IsCurrent(std::initializer_list<View> views) const;
    bool IsVisible(View view) const;
    // Takes `view` out of the stack and, when `visible`, puts it back on top;
    // tells the view, not the others.
    void SetVisible(View view, bool visible, bool animate);

    // Broadcasts.
    void UpdateData(const GameData& data);
    void Step(const Steps& steps);
    // Hears every Step broadcast before the views do (the scripted runner's trace).
    void SetStepObserver(std::function<void(const Steps&)> observer) { stepObserver_ = std::move(observer); }

    // The three ways a view comes to exist. `resource` is loaded and copied
    // (a model or a layout); `parent` is the name of the object the copy goes
    // under ("Canvas", "SafeArea"; empty: the scene root).
    BaseView* Load(View view, const std::string& resource, const std::string& parent);
    void LazyLoad(View view, const std::string& resource, const std::string& parent);
    void LazyCreate(View view, const std::string& objectName);
    // A view on an object that exists already (the controller's, "Logo").
    BaseView* Attach(View view, platform::SceneObject& object);

private:
    Views(Game& game, const ViewTable& table) : game_(game), table_(table) {}

    struct Entry {
        View view;
        BaseView* component;
        platform::Handle<BaseView> handle;
        bool own;  // the view's object is its own (not the controller's or "Logo")
    };
    Entry* Find(View view);
    const Entry* Find(View view) const;
    BaseView* Store(View view, BaseView& component, bool ownObject);
    platform::SceneObject* ParentObject(const std::string& parent) const;
    template <class Call>
    void Broadcast(Call call);

    Game& game_;
    ViewMaker MakerOf(View view) const;

    ViewTable table_;
    std::vector<View> visibleViews_;
    std::vector<Entry> views_;  // insertion order: the order of broadcasts
    std::map<View, std::function<BaseView*()>> lazyViews_;
    std::function<void(const Steps&)> stepObserver_;
};

}  // namespace quillmere
