/*
 * Builds the table that ties each screen's id to the way it is created, its layout, its parent
 * object and a function that attaches its class. Nothing is created here: the table only carries
 * the functions, and a view comes into being when one of them is called with a scene object. The
 * call returns a fresh table and shares no state, so changing a returned copy does not affect
 * later calls. Layouts and parents are given as text, so a misspelt one still compiles.
 */
#include "views/GameViews.h"

#include "game/BaseView.h"
#include "platform/scene/SceneObject.h"
#include "views/board/DebugMenuView.h"
#include "views/board/LevelView.h"
#include "views/boosters/BoostersUseView.h"
#include "views/boosters/BoostersView.h"
#include "views/goals/GoalsView.h"
#include "views/results/LevelCompletedView.h"
#include "views/results/LevelFailedView.h"
#include "views/hud/PraiseView.h"
#include "views/hud/SwipeHintView.h"
#include "views/hud/TopBarView.h"
#include "views/hud/TutorialView.h"
#include "views/menu/MenuView.h"
#include "views/online/AskToEnableNotificationsView.h"
#include "views/online/LoadFromCloudView.h"
#include "views/online/SignInView.h"
#include "views/online/SignOutView.h"
#include "views/online/TopPlayersView.h"
#include "views/online/TournamentAvatarView.h"
#include "views/online/TournamentOverwriteView.h"
#include "views/online/TournamentResultsView.h"
#include "views/online/ReplayView.h"
#include "views/online/TournamentThreeStarsView.h"
#include "views/online/TournamentsPopUpView.h"
#include "views/online/TwoPlayerView.h"
#include "views/chest/OpenChestView.h"
#include "views/garden/FlowerFallenAsleepView.h"
#include "views/garden/FlowerPickedView.h"
#include "views/garden/FlowerPickerView.h"
#include "views/garden/FlowersView.h"
#include "views/garden/FlowerWillBeLostView.h"
#include "views/night/NightInfoView.h"
#include "views/night/NightSkipView.h"
#include "views/night/NightTimeView.h"
#include "views/profile/AchievementsView.h"
#include "views/profile/HowToPlayView.h"
#include "views/profile/LogoAnimationView.h"
#include "views/profile/ProfileView.h"
#include "views/profile/RateUsView.h"
#include "views/profile/SettingsView.h"
#include "views/shop/ShopView.h"

namespace quillmere {
namespace {

// Gives a row its factory without an instance of T. The class is fixed when the table is compiled,
// which is why every view's header is included above, even for screens that are created late. All
// the factories share one function type, so views of different classes fit in one table. T must be
// a component that derives from BaseView, otherwise the returned reference does not convert and
// the row fails to compile.
template <class T>
std::function<BaseView&(platform::SceneObject&)> Make() {
    // The lambda captures nothing, so it can be copied with the table and called at a later time.
    // It adds a new component on each call and returns a reference to it, leaving ownership with
    // the scene object: calling it twice on one object would ask for two views. The explicit
    // return type matters, since a plain lambda would deduce a copy of the view instead of a
    // reference.
    return [](platform::SceneObject& object) -> BaseView& { return object.AddComponent<T>(); };
}

}  // namespace

// The game's screens, in the order they are made. Adding a screen: its id in
// View.h, its row here, its sources in CMakeLists.txt and its layout under
// assets/layouts/. The level-failed screen is drawn beneath every other
// pop-up, so the shop and the toast show over it.
ViewTable GameViews() {
    // The columns are id, way of creation, layout or object name, parent name and factory;
    // LevelFailed alone adds a sixth value. Rows created on the controller or the logo leave both
    // names empty, as their object already exists. TournamentAvatar is the only LazyCreated row
    // and gives a plain name where the loaded ones give a "_Views/" path. The compiler cannot
    // check that an id, a layout and a class belong together, and their names may differ:
    // View::BoosterUse goes with "_Views/BoostersUse" and BoostersUseView. LoadingSpinner needs no
    // behaviour of its own, so it takes EmptyView.
    return {
        {View::Menu, ViewCreation::OnController, "", "", Make<MenuView>()},
        {View::Level, ViewCreation::OnController, "", "", Make<LevelView>()},
        {View::TopBar, ViewCreation::OnController, "", "", Make<TopBarView>()},
        {View::Goals, ViewCreation::OnController, "", "", Make<GoalsView>()},
        {View::Flowers, ViewCreation::OnController, "", "", Make<FlowersView>()},
        {View::TwoPlayer, ViewCreation::OnController, "", "", Make<TwoPlayerView>()},
        {View::Logo, ViewCreation::OnLogo, "", "", Make<LogoAnimationView>()},
        {View::NightTime, ViewCreation::OnController, "", "", Make<NightTimeView>()},
        {View::Boosters, ViewCreation::Loaded, "_Views/Boosters", "SafeArea", Make<BoostersView>()},
        {View::BoosterUse, ViewCreation::Loaded, "_Views/BoostersUse", "Canvas", Make<BoostersUseView>()},
        {View::Settings, ViewCreation::Loaded, "_Views/Settings", "Canvas", Make<SettingsView>()},
        {View::LevelCompleted, ViewCreation::Loaded, "_Views/LevelCompleted", "Canvas", Make<LevelCompletedView>()},
        {View::LevelFailed, ViewCreation::Loaded, "_Views/LevelFailed", "Canvas", Make<LevelFailedView>(), true},
        {View::Shop, ViewCreation::Loaded, "_Views/Shop", "Canvas", Make<ShopView>()},
        {View::OpenChest, ViewCreation::Loaded, "_Views/OpenChest", "Canvas", Make<OpenChestView>()},
        {View::SwipeHint, ViewCreation::Loaded, "_Views/SwipeHint", "", Make<SwipeHintView>()},
        {View::Praise, ViewCreation::Loaded, "_Views/Praise", "Canvas", Make<PraiseView>()},
        {View::Tutorial, ViewCreation::LazyLoaded, "_Views/Tutorial", "Canvas", Make<TutorialView>()},
        {View::HowToPlay, ViewCreation::LazyLoaded, "_Views/HowToPlay", "Canvas", Make<HowToPlayView>()},
        {View::Profile, ViewCreation::LazyLoaded, "_Views/Profile", "SafeArea", Make<ProfileView>()},
        {View::FlowerPicker, ViewCreation::LazyLoaded, "_Views/FlowerPicker", "Canvas", Make<FlowerPickerView>()},
        {View::FlowerPicked, ViewCreation::LazyLoaded, "_Views/FlowerPicked", "Canvas", Make<FlowerPickedView>()},
        {View::TopPlayers, ViewCreation::LazyLoaded, "_Views/TopPlayers", "Canvas", Make<TopPlayersView>()},
        {View::Achievements, ViewCreation::LazyLoaded, "_Views/Achievements", "Canvas", Make<AchievementsView>()},
        {View::LoadCloudSave, ViewCreation::LazyLoaded, "_Views/LoadCloudSave", "Canvas", Make<LoadFromCloudView>()},
        {View::SignIn, ViewCreation::LazyLoaded, "_Views/SignIn", "Canvas", Make<SignInView>()},
        {View::SignOut, ViewCreation::LazyLoaded, "_Views/SignOut", "Canvas", Make<SignOutView>()},
        {View::AskToEnableNotifications, ViewCreation::LazyLoaded, "_Views/AskToEnableNotifications", "Canvas",
         Make<AskToEnableNotificationsView>()},
        {View::RateUs, ViewCreation::LazyLoaded, "_Views/RateUs", "Canvas", Make<RateUsView>()},
        {View::LoadingSpinner, ViewCreation::LazyLoaded, "_Views/LoadingSpinner", "Canvas", Make<EmptyView>()},
        {View::FlowerWillBeLost, ViewCreation::LazyLoaded, "_Views/FlowerWillBeLost", "Canvas",
         Make<FlowerWillBeLostView>()},
        {View::NightSkip, ViewCreation::LazyLoaded, "_Views/NightSkip", "Canvas", Make<NightSkipView>()},
        {View::NightInfo, ViewCreation::LazyLoaded, "_Views/NightInfo", "Canvas", Make<NightInfoView>()},
        {View::FlowerFallenAsleep, ViewCreation::LazyLoaded, "_Views/FlowerFallenAsleep", "Canvas",
         Make<FlowerFallenAsleepView>()},
        {View::TournamentsPopUp, ViewCreation::LazyLoaded, "_Views/TournamentsPopUp", "Canvas",
         Make<TournamentsPopUpView>()},
        {View::TournamentResults, ViewCreation::LazyLoaded, "_Views/TournamentResults", "Canvas",
         Make<TournamentResultsView>()},
        {View::TournamentAvatar, ViewCreation::LazyCreated, "TournamentAvatarView", "", Make<TournamentAvatarView>()},
        {View::TournamentOverwrite, ViewCreation::LazyLoaded, "_Views/TournamentOverwrite", "Canvas",
         Make<TournamentOverwriteView>()},
        {View::TournamentThreeStars, ViewCreation::LazyLoaded, "_Views/TournamentThreeStars", "Canvas",
         Make<TournamentThreeStarsView>()},
        {View::DebugMenu, ViewCreation::DebugMenu, "", "", Make<DebugMenuView>()},
        {View::Replay, ViewCreation::LazyLoaded, "_Views/Replay", "Canvas", Make<ReplayView>()},
    };
}

}  // namespace quillmere
