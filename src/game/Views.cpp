/*
 * Builds a game's screens from a table of rows, keeps the stack of those on show and passes game
 * events on to them. Create turns eager rows into components at once and lazy rows into factories.
 * Both routes end in Store, whose list Get searches before it falls back on a factory. Change,
 * Open and PopToPrevious alter the stack, call Visible on the views concerned and then send
 * ViewChanged through Broadcast. A view may call back in from any of these, so Change and
 * Broadcast loop over copies and look each view up afresh.
 */
#include "game/Views.h"

#include <algorithm>

#include "game/Game.h"
#include "game/ViewInterfaces.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace quillmere {

// The reference points into the row vector, so it holds only until a row is added or removed:
// assign through it at once.
ViewMaker& ViewTable::operator[](View view) {
    for (ViewRow& row : rows_) {
        if (row.view == view) return row.make;
    }
    ViewRow row;
    row.view = view;
    rows_.push_back(std::move(row));
    return rows_.back().make;
}

void ViewTable::Add(ViewRow row) {
    for (ViewRow& existing : rows_) {
        if (existing.view == row.view) {
            existing = std::move(row);
            return;
        }
    }
    rows_.push_back(std::move(row));
}

void ViewTable::Remove(View view) {
    std::erase_if(rows_, [view](const ViewRow& row) { return row.view == view; });
}

const ViewRow* ViewTable::Find(View view) const {
    for (const ViewRow& row : rows_) {
        if (row.view == view) return &row;
    }
    return nullptr;
}

std::unique_ptr<Views> Views::Create(Game& game, const ViewTable& table, bool debugMenu) {
    std::unique_ptr<Views> views(new Views(game, table));
    for (const ViewRow& row : table) {
        if (!row.make) continue;  // not built into this game
        switch (row.creation) {
        case ViewCreation::OnController:
            views->Attach(row.view, game.Object());
            break;
        case ViewCreation::OnLogo: {
            platform::SceneObject* logo = game.GetScene().Find("Logo");
            if (logo == nullptr) logo = &game.GetScene().CreateObject("Logo");
            views->Attach(row.view, *logo);
            break;
        }
        case ViewCreation::Loaded:
            views->Load(row.view, row.resource, row.parent);
            if (row.beneathPopUps) {
                // Looked up again because the load may have failed and stored nothing. With
                // several such rows the one made last ends up lowest, as each takes index 0 in
                // turn.
                if (const Entry* entry = views->Find(row.view)) entry->component->Object().SetSiblingIndex(0);
            }
            break;
        case ViewCreation::LazyLoaded:
            views->LazyLoad(row.view, row.resource, row.parent);
            break;
        case ViewCreation::LazyCreated:
            views->LazyCreate(row.view, row.resource);
            break;
        case ViewCreation::DebugMenu:
            break;  // after the others
        }
    }
    // This Get also creates a goals view that was registered as lazy. In a game without one the
    // cast of null gives null and the step is skipped.
    if (auto* goals = dynamic_cast<IGoalsView*>(views->Get(View::Goals))) goals->LoadAssets();
    // A second pass, so the debug menu is stored after the views made above and hears broadcasts
    // after them.
    for (const ViewRow& row : table) {
        if (debugMenu && row.make && row.creation == ViewCreation::DebugMenu) views->Attach(row.view, game.Object());
    }
    return views;
}

// An empty maker stands both for a view without a row and for a row without a class, so callers
// need one test.
ViewMaker Views::MakerOf(View view) const {
    const ViewRow* row = table_.Find(view);
    return row != nullptr ? row->make : nullptr;
}

Views::Entry* Views::Find(View view) {
    for (Entry& entry : views_) {
        if (entry.view == view) return &entry;
    }
    return nullptr;
}

// The cast is sound because the other overload only searches and changes nothing.
const Views::Entry* Views::Find(View view) const { return const_cast<Views*>(this)->Find(view); }

BaseView* Views::Store(View view, BaseView& component, bool ownObject) {
    // The handle is kept beside the pointer so that Broadcast can notice a component that has
    // died. Adding an entry may move the others, so a pointer from Find must not be held across a
    // call that can create a view.
    views_.push_back(Entry{view, &component, component.GetHandle<BaseView>(), ownObject});
    return &component;
}

platform::SceneObject* Views::ParentObject(const std::string& parent) const {
    if (parent.empty()) return nullptr;
    platform::Scene& scene = game_.GetScene();
    platform::SceneObject* canvas = scene.Find("Canvas");
    // Without a canvas the answer is null for any name, which Load passes on just as it does for
    // the scene root.
    if (parent == "Canvas" || canvas == nullptr) return canvas;
    if (platform::SceneObject* found = canvas->Find(parent)) return found;
    return canvas->FindRecursive(parent);
}

BaseView* Views::Attach(View view, platform::SceneObject& object) {
    const ViewMaker make = MakerOf(view);
    if (!make) return nullptr;
    BaseView& component = make(object);
    // Stored before its set-up runs, so a view that asks for itself while it is made finds itself.
    Store(view, component, &object != &game_.Object());
    component.Create(game_, nullptr);
    return &component;
}

BaseView* Views::Load(View view, const std::string& resource, const std::string& parent) {
    const ViewMaker make = MakerOf(view);
    if (!make) return nullptr;
    platform::SceneObject* object = game_.InstantiateResource(resource);
    if (object == nullptr) return nullptr;  // logged by the loader: a broken build
    BaseView& component = make(*object);
    Store(view, component, true);
    component.Create(game_, ParentObject(parent));
    return &component;
}

void Views::LazyLoad(View view, const std::string& resource, const std::string& parent) {
    if (!MakerOf(view)) return;
    // The strings are captured by value, as the table row they came from may be gone by the first
    // Get.
    lazyViews_[view] = [this, view, resource, parent]() { return Load(view, resource, parent); };
}

void Views::LazyCreate(View view, const std::string& objectName) {
    ViewMaker make = MakerOf(view);
    if (!make) return;
    lazyViews_[view] = [this, view, objectName, make = std::move(make)]() -> BaseView* {
        BaseView& component = make(game_.GetScene().CreateObject(objectName));
        Store(view, component, true);
        component.Create(game_, nullptr);
        return &component;
    };
}

BaseView* Views::Get(View view) {
    if (Entry* entry = Find(view)) return entry->component;
    const auto factory = lazyViews_.find(view);
    if (factory == lazyViews_.end()) return nullptr;
    // The factory stores its view, so the next Get finds the entry and not the factory. The
    // factory stays registered: after Destroy, or after a load that failed, another Get runs it
    // again.
    return factory->second();
}

BaseView* Views::Change(View view, bool animate) {
    // A view this game has no class for is never shown: the stack would hold
    // something nobody sees, and the board would stop taking swipes under it.
    if (Get(view) == nullptr) return nullptr;
    // A copy, because a view's Visible may change the stack while it is being walked. It also
    // decides below whether the new view was already showing. From Menu, Shop, a Change to Menu
    // hides Shop, leaves Menu untold by Visible and ends with Menu alone.
    const std::vector<View> old = visibleViews_;
    for (View shown : old) {
        if (shown == view) continue;
        if (BaseView* v = Get(shown)) v->Visible(false, animate);
    }
    const bool wasVisible = std::find(old.begin(), old.end(), view) != old.end();
    visibleViews_ = {view};
    if (!wasVisible) {
        if (BaseView* v = Get(view)) v->Visible(true, animate);
    }
    Changed(view, animate);
    return Get(view);
}

BaseView* Views::Open(View view, bool animate) {
    if (Get(view) == nullptr) return nullptr;  // as in Change
    if (IsVisible(view)) return Get(view);
    // Pushed before it is shown, so a view that opens another from its Visible gets that one on
    // top of itself. The inner ViewChanged is then sent before this one.
    visibleViews_.push_back(view);
    if (BaseView* v = Get(view)) v->Visible(true, animate);
    Changed(view, animate);
    return Get(view);
}

void Views::PopToPrevious(bool animate) {
    if (visibleViews_.empty()) return;
    if (BaseView* v = Get(topMostView())) v->Visible(false, animate);
    // The hidden view may have changed the stack itself; pop what is on top now.
    if (!visibleViews_.empty()) visibleViews_.pop_back();
    Changed(topMostView(), animate);
}

void Views::Close(View view, bool animate) {
    // None is what topMostView gives for an empty stack, so it would pass the test for the current
    // view.
    if (view == View::None) return;
    if (IsCurrent(view)) {
        PopToPrevious(true);
    } else if (IsVisible(view)) {
        if (BaseView* v = Get(view)) v->Visible(false, animate);
    }
}

// From Menu, Level, Shop, PopUntil(Menu) hides Shop and broadcasts Level, then hides Level and
// broadcasts Menu. A view that is not on the stack makes it pop everything.
void Views::PopUntil(View view) {
    while (!visibleViews_.empty() && topMostView() != view) PopToPrevious(true);
}

template <class Call>
void Views::Broadcast(Call call) {
    // A view made or destroyed by a listener is not told in this broadcast.
    const std::vector<Entry> now = views_;
    for (const Entry& entry : now) {
        const Entry* still = Find(entry.view);
        // Skips a view that was destroyed by an earlier listener, one that was replaced by a new
        // component under the same value, and one whose component is gone from the scene though
        // its entry remains.
        if (still == nullptr || still->component != entry.component || !entry.handle) continue;
        call(*entry.component);
    }
}

void Views::Changed(View view, bool animate) {
    Broadcast([&](BaseView& v) { v.ViewChanged(view, animate); });
}

void Views::UpdateData(const GameData& data) {
    Broadcast([&](BaseView& v) { v.DataUpdated(data); });
}

void Views::Step(const Steps& steps) {
    if (stepObserver_) stepObserver_(steps);
    Broadcast([&](BaseView& v) { v.Step(steps); });
}

void Views::Destroy(View view) {
    if (view == View::None) return;
    // Closed while the component still exists, so it can be told that it is hidden. The entry is
    // searched for only afterwards, since that call may create or destroy views and so invalidate
    // an iterator.
    Close(view, false);
    const auto it = std::find_if(views_.begin(), views_.end(), [view](const Entry& e) { return e.view == view; });
    if (it == views_.end()) return;
    BaseView* component = it->component;
    const bool ownObject = it->own;
    // The entry goes before the scene is asked to destroy anything, so Get and broadcasts no
    // longer reach the component. What is needed from it was copied out above.
    views_.erase(it);
    // A view on the controller's object leaves only its component.
    if (ownObject) {
        game_.GetScene().Destroy(component->Object());
    } else {
        game_.GetScene().Destroy(*component);
    }
}

bool Views::IsCurrent(std::initializer_list<View> views) const {
    // On an empty stack this is true only for a list that contains None.
    return std::find(views.begin(), views.end(), topMostView()) != views.end();
}

bool Views::IsVisible(View view) const {
    return std::find(visibleViews_.begin(), visibleViews_.end(), view) != visibleViews_.end();
}

void Views::SetVisible(View view, bool visible, bool animate) {
    // Taking the view out first keeps it from standing on the stack twice. With Menu, Level, Shop,
    // making Menu visible gives Level, Shop, Menu.
    visibleViews_.erase(std::remove(visibleViews_.begin(), visibleViews_.end(), view), visibleViews_.end());
    if (visible) visibleViews_.push_back(view);
    if (BaseView* v = Get(view)) v->Visible(visible, animate);
}

}  // namespace quillmere
