/*
 * Builds the game's screens from a table, keeps a stack of the visible ones and passes game events
 * to those that exist. Some screens are made at once; others only register a factory, which Get
 * runs on first use. Change, Open and PopToPrevious edit the stack, show or hide the screens
 * concerned, then broadcast the new top. Screens may call back into this object from any of these
 * steps, so the code stores entries before set-up and iterates over copies.
 */
#include "game/Views.h"

#include <algorithm>

#include "game/Game.h"
#include "game/ViewInterfaces.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace quillmere {
namespace {

// How each view of the game is made, in the order Views::Create makes them.
enum class How { OnController, OnLogo, Loaded, LazyLoaded, LazyCreated };
struct Row {
    View view;
    How how;
    const char* resource;  // loaded views; the object's name for LazyCreated
    const char* parent;    // "Canvas", "SafeArea" or "" (the scene root)
};

// Position matters for the rows made at once, since a view's set-up can look for those above it. A
// lazy row only registers a factory, so its place does not decide when the view is made.
constexpr Row CREATION_ORDER[] = {
    {View::Menu, How::OnController, "", ""},
    {View::Level, How::OnController, "", ""},
    {View::TopBar, How::OnController, "", ""},
    {View::Goals, How::OnController, "", ""},
    {View::Flowers, How::OnController, "", ""},
    {View::TwoPlayer, How::OnController, "", ""},
    {View::Logo, How::OnLogo, "", ""},
    {View::NightTime, How::OnController, "", ""},
    {View::Boosters, How::Loaded, "_Views/Boosters", "SafeArea"},
    {View::BoosterUse, How::Loaded, "_Views/BoostersUse", "Canvas"},
    {View::Settings, How::Loaded, "_Views/Settings", "Canvas"},
    {View::LevelCompleted, How::Loaded, "_Views/LevelCompleted", "Canvas"},
    {View::LevelFailed, How::Loaded, "_Views/LevelFailed", "Canvas"},
    {View::Shop, How::Loaded, "_Views/Shop", "Canvas"},
    {View::OpenChest, How::Loaded, "_Views/OpenChest", "Canvas"},
    {View::SwipeHint, How::Loaded, "_Views/SwipeHint", ""},
    {View::Praise, How::Loaded, "_Views/Praise", "Canvas"},
    {View::Tutorial, How::LazyLoaded, "_Views/Tutorial", "Canvas"},
    {View::HowToPlay, How::LazyLoaded, "_Views/HowToPlay", "Canvas"},
    {View::Profile, How::LazyLoaded, "_Views/Profile", "SafeArea"},
    {View::FlowerPicker, How::LazyLoaded, "_Views/FlowerPicker", "Canvas"},
    {View::FlowerPicked, How::LazyLoaded, "_Views/FlowerPicked", "Canvas"},
    {View::TopPlayers, How::LazyLoaded, "_Views/TopPlayers", "Canvas"},
    {View::Achievements, How::LazyLoaded, "_Views/Achievements", "Canvas"},
    {View::LoadCloudSave, How::LazyLoaded, "_Views/LoadCloudSave", "Canvas"},
    {View::SignIn, How::LazyLoaded, "_Views/SignIn", "Canvas"},
    {View::SignOut, How::LazyLoaded, "_Views/SignOut", "Canvas"},
    {View::AskToEnableNotifications, How::LazyLoaded, "_Views/AskToEnableNotifications", "Canvas"},
    {View::RateUs, How::LazyLoaded, "_Views/RateUs", "Canvas"},
    {View::LoadingSpinner, How::LazyLoaded, "_Views/LoadingSpinner", "Canvas"},
    {View::FlowerWillBeLost, How::LazyLoaded, "_Views/FlowerWillBeLost", "Canvas"},
    {View::NightSkip, How::LazyLoaded, "_Views/NightSkip", "Canvas"},
    {View::NightInfo, How::LazyLoaded, "_Views/NightInfo", "Canvas"},
    {View::FlowerFallenAsleep, How::LazyLoaded, "_Views/FlowerFallenAsleep", "Canvas"},
    {View::TournamentsPopUp, How::LazyLoaded, "_Views/TournamentsPopUp", "Canvas"},
    {View::TournamentResults, How::LazyLoaded, "_Views/TournamentResults", "Canvas"},
    {View::TournamentAvatar, How::LazyCreated, "TournamentAvatarView", ""},
    {View::TournamentOverwrite, How::LazyLoaded, "_Views/TournamentOverwrite", "Canvas"},
    {View::TournamentThreeStars, How::LazyLoaded, "_Views/TournamentThreeStars", "Canvas"},
};

}  // namespace

std::unique_ptr<Views> Views::Create(Game& game, const ViewClasses& classes, bool debugMenu) {
    std::unique_ptr<Views> views(new Views(game, classes));
    for (const Row& row : CREATION_ORDER) {
        if (!classes.contains(row.view)) continue;  // not built into this game
        switch (row.how) {
            case How::OnController: views->Attach(row.view, game.Object()); break;
            case How::OnLogo: {
                // Uses the scene's logo object when there is one, otherwise makes an empty one to
                // carry the component.
                platform::SceneObject* logo = game.GetScene().Find("Logo");
                if (logo == nullptr) logo = &game.GetScene().CreateObject("Logo");
                views->Attach(row.view, *logo);
                break;
            }
            case How::Loaded:
                views->Load(row.view, row.resource, row.parent);
                // Drawn beneath every other pop-up, so the shop and the toast show over it.
                if (row.view == View::LevelFailed) {
                    // The entry is missing when the layout could not be loaded, hence the test.
                    if (const Entry* entry = views->Find(View::LevelFailed)) entry->component->Object().SetSiblingIndex(0);
                }
                break;
            case How::LazyLoaded: views->LazyLoad(row.view, row.resource, row.parent); break;
            case How::LazyCreated: views->LazyCreate(row.view, row.resource); break;
        }
    }
    // Runs after the whole table, when the views made at once exist and the lazy ones can be asked
    // for. Without a goals view the cast gives null and nothing happens.
    if (auto* goals = dynamic_cast<IGoalsView*>(views->Get(View::Goals))) goals->LoadAssets();
    // Kept out of the table because it depends on the flag as well as on a class being supplied.
    if (debugMenu && classes.contains(View::DebugMenu)) views->Attach(View::DebugMenu, game.Object());
    return views;
}

// The pointer goes stale once an entry is added or erased, so don't keep it across a call that may
// create or destroy a view.
Views::Entry* Views::Find(View view) {
    for (Entry& entry : views_) {
        if (entry.view == view) return &entry;
    }
    return nullptr;
}

// Casting const away is sound here because the other overload changes nothing.
const Views::Entry* Views::Find(View view) const { return const_cast<Views*>(this)->Find(view); }

BaseView* Views::Store(View view, BaseView& component, bool ownObject) {
    // The handle lies beside the raw pointer so that a broadcast can tell whether the component
    // still exists.
    views_.push_back(Entry{view, &component, component.GetHandle<BaseView>(), ownObject});
    return &component;
}

// An empty name means the scene root, returned as null. Other names are looked up under the
// canvas, direct children before deeper ones.
platform::SceneObject* Views::ParentObject(const std::string& parent) const {
    if (parent.empty()) return nullptr;
    platform::Scene& scene = game_.GetScene();
    platform::SceneObject* canvas = scene.Find("Canvas");
    if (parent == "Canvas" || canvas == nullptr) return canvas;
    if (platform::SceneObject* found = canvas->Find(parent)) return found;
    return canvas->FindRecursive(parent);
}

// Puts the view on an existing object. Ownership follows from that object: a view on the
// controller's own object is marked as not owning it, which Destroy relies on.
BaseView* Views::Attach(View view, platform::SceneObject& object) {
    const auto it = classes_.find(view);
    if (it == classes_.end()) return nullptr;
    BaseView& component = it->second(object);
    // Stored before its set-up runs, so a view that asks for itself while it is made finds itself.
    Store(view, component, &object != &game_.Object());
    component.Create(game_, nullptr);
    return &component;
}

BaseView* Views::Load(View view, const std::string& resource, const std::string& parent) {
    const auto it = classes_.find(view);
    if (it == classes_.end()) return nullptr;
    platform::SceneObject* object = game_.InstantiateResource(resource);
    if (object == nullptr) return nullptr;  // logged by the loader: a broken build
    BaseView& component = it->second(*object);
    // The object was instantiated for this view alone, so destroying the view may take the whole
    // object with it.
    Store(view, component, true);
    component.Create(game_, ParentObject(parent));
    return &component;
}

void Views::LazyLoad(View view, const std::string& resource, const std::string& parent) {
    if (!classes_.contains(view)) return;
    // The names are captured by value because the factory runs long after this call. It stays
    // registered, so a lazy view that was destroyed is built afresh by the next Get.
    lazyViews_[view] = [this, view, resource, parent]() { return Load(view, resource, parent); };
}

void Views::LazyCreate(View view, const std::string& objectName) {
    const auto it = classes_.find(view);
    if (it == classes_.end()) return;
    // The maker is copied into the factory, which stores the view before its set-up, as Load does;
    // a Get from within that set-up then finds the entry instead of building a second one.
    lazyViews_[view] = [this, view, objectName, make = it->second]() -> BaseView* {
        BaseView& component = make(game_.GetScene().CreateObject(objectName));
        Store(view, component, true);
        component.Create(game_, nullptr);
        return &component;
    };
}

// Asking can create: a lazy view is built here on first request. A view made at once has no
// factory, so after Destroy this gives null for it.
BaseView* Views::Get(View view) {
    if (Entry* entry = Find(view)) return entry->component;
    const auto factory = lazyViews_.find(view);
    if (factory == lazyViews_.end()) return nullptr;
    return factory->second();
}

BaseView* Views::Change(View view, bool animate) {
    // A view this game has no class for is never shown: the stack would hold
    // something nobody sees, and the board would stop taking swipes under it.
    if (Get(view) == nullptr) return nullptr;
    // A copy, because hiding a view can run code that edits the stack during the loop.
    const std::vector<View> old = visibleViews_;
    for (View shown : old) {
        if (shown == view) continue;
        if (BaseView* v = Get(shown)) v->Visible(false, animate);
    }
    // A view that was already showing is kept without a second Visible call. From Menu with
    // Settings on top, changing to Menu hides Settings only, and the stack becomes just Menu.
    const bool wasVisible = std::find(old.begin(), old.end(), view) != old.end();
    visibleViews_ = {view};
    if (!wasVisible) {
        if (BaseView* v = Get(view)) v->Visible(true, animate);
    }
    Changed(view, animate);
    return Get(view);
}

// Opening a view that is already visible neither moves it to the top nor broadcasts a change.
BaseView* Views::Open(View view, bool animate) {
    if (Get(view) == nullptr) return nullptr;  // as in Change
    if (IsVisible(view)) return Get(view);
    // Pushed before it is shown, so code run by Visible already sees it on the stack.
    visibleViews_.push_back(view);
    if (BaseView* v = Get(view)) v->Visible(true, animate);
    Changed(view, animate);
    return Get(view);
}

// The view beneath is not shown again, since Open never hid it. With Level below Shop, Shop is
// hidden and the change is announced for Level.
void Views::PopToPrevious(bool animate) {
    if (visibleViews_.empty()) return;
    if (BaseView* v = Get(topMostView())) v->Visible(false, animate);
    // The hidden view may have changed the stack itself; pop what is on top now.
    if (!visibleViews_.empty()) visibleViews_.pop_back();
    Changed(topMostView(), animate);
}

void Views::Close(View view, bool animate) {
    if (view == View::None) return;
    if (IsCurrent(view)) {
        PopToPrevious(true);
    } else if (IsVisible(view)) {
        if (BaseView* v = Get(view)) v->Visible(false, animate);
    }
}

// Each pop hides one view and announces the next top. If the wanted view is not on the stack,
// everything is popped.
void Views::PopUntil(View view) {
    while (!visibleViews_.empty() && topMostView() != view) PopToPrevious(true);
}

// Calls every stored view, visible or not. It walks a copy because a listener may add or erase
// entries, which would invalidate iterators into the list.
template <class Call>
void Views::Broadcast(Call call) {
    // A view made or destroyed by a listener is not told in this broadcast.
    const std::vector<Entry> now = views_;
    for (const Entry& entry : now) {
        const Entry* still = Find(entry.view);
        // Skips a view that was erased, or erased and rebuilt as another component, since the copy
        // was taken. The handle covers a component destroyed without its entry being erased.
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
    // The observer, when set, gets the steps before the views do.
    if (stepObserver_) stepObserver_(steps);
    Broadcast([&](BaseView& v) { v.Step(steps); });
}

void Views::Destroy(View view) {
    if (view == View::None) return;
    Close(view, false);
    // Looked up only after Close, whose callbacks may have changed the list.
    const auto it = std::find_if(views_.begin(), views_.end(), [view](const Entry& e) { return e.view == view; });
    if (it == views_.end()) return;
    // Both values are read out first because erasing invalidates the iterator. The entry goes
    // before the component does, so later lookups cannot return it.
    BaseView* component = it->component;
    const bool ownObject = it->own;
    views_.erase(it);
    // A view on the controller's object leaves only its component.
    if (ownObject) {
        game_.GetScene().Destroy(component->Object());
    } else {
        game_.GetScene().Destroy(*component);
    }
}

// True when the top view is one of those given; views lower in the stack don't count.
bool Views::IsCurrent(std::initializer_list<View> views) const {
    return std::find(views.begin(), views.end(), topMostView()) != views.end();
}

bool Views::IsVisible(View view) const {
    return std::find(visibleViews_.begin(), visibleViews_.end(), view) != visibleViews_.end();
}

void Views::SetVisible(View view, bool visible, bool animate) {
    // Removing first means a view shown again moves to the top without a duplicate. Unlike Open,
    // this broadcasts no change.
    visibleViews_.erase(std::remove(visibleViews_.begin(), visibleViews_.end(), view), visibleViews_.end());
    if (visible) visibleViews_.push_back(view);
    if (BaseView* v = Get(view)) v->Visible(visible, animate);
}

}  // namespace quillmere
