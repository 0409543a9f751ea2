/*
 * Builds the table that tells the game which class stands behind each view. Each entry pairs a
 * View key with a small factory that adds that class as a component to a scene object it is given
 * and hands it back as a BaseView. Nothing is created while the table is filled: a view comes into
 * being when its factory is called with an object. The concrete view headers are gathered here, so
 * code that uses the table needs BaseView and no view's own type.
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

// T must derive from BaseView, or the return below does not compile; a view class that lacks the
// base is caught at build time, not when its factory runs.
template <class T>
std::function<BaseView&(platform::SceneObject&)> Make() {
    // The return type is spelled out because a lambda would otherwise deduce T by value and return
    // a copy of the component, not the one attached to the object. Nothing is captured, so one
    // factory can be copied freely and called for several objects.
    return [](platform::SceneObject& object) -> BaseView& { return object.AddComponent<T>(); };
}

}  // namespace

// Returns a fresh table by value, so a caller may change its copy without touching another's. Keys
// are assigned one by one: a second line for the same view would replace the first silently. A new
// view needs its header above and its line here.
ViewClasses GameViews() {
    ViewClasses classes;
    classes[View::Level] = Make<LevelView>();
    classes[View::Boosters] = Make<BoostersView>();
    classes[View::BoosterUse] = Make<BoostersUseView>();
    classes[View::DebugMenu] = Make<DebugMenuView>();
    classes[View::Menu] = Make<MenuView>();
    classes[View::TopBar] = Make<TopBarView>();
    classes[View::Tutorial] = Make<TutorialView>();
    classes[View::SwipeHint] = Make<SwipeHintView>();
    classes[View::Praise] = Make<PraiseView>();
    // The spinner's entry is EmptyView, so this key has a factory like the others although the
    // headers above bring in no spinner class.
    classes[View::LoadingSpinner] = Make<EmptyView>();
    classes[View::Goals] = Make<GoalsView>();
    classes[View::LevelCompleted] = Make<LevelCompletedView>();
    classes[View::LevelFailed] = Make<LevelFailedView>();
    classes[View::SignIn] = Make<SignInView>();
    classes[View::SignOut] = Make<SignOutView>();
    classes[View::LoadCloudSave] = Make<LoadFromCloudView>();
    classes[View::AskToEnableNotifications] = Make<AskToEnableNotificationsView>();
    classes[View::TopPlayers] = Make<TopPlayersView>();
    classes[View::TwoPlayer] = Make<TwoPlayerView>();
    classes[View::TournamentsPopUp] = Make<TournamentsPopUpView>();
    classes[View::TournamentResults] = Make<TournamentResultsView>();
    classes[View::TournamentAvatar] = Make<TournamentAvatarView>();
    classes[View::TournamentOverwrite] = Make<TournamentOverwriteView>();
    classes[View::TournamentThreeStars] = Make<TournamentThreeStarsView>();
    classes[View::OpenChest] = Make<OpenChestView>();
    classes[View::Flowers] = Make<FlowersView>();
    classes[View::FlowerPicker] = Make<FlowerPickerView>();
    classes[View::FlowerPicked] = Make<FlowerPickedView>();
    classes[View::FlowerWillBeLost] = Make<FlowerWillBeLostView>();
    classes[View::FlowerFallenAsleep] = Make<FlowerFallenAsleepView>();
    classes[View::NightTime] = Make<NightTimeView>();
    classes[View::NightSkip] = Make<NightSkipView>();
    classes[View::NightInfo] = Make<NightInfoView>();
    classes[View::Logo] = Make<LogoAnimationView>();
    classes[View::Profile] = Make<ProfileView>();
    classes[View::Achievements] = Make<AchievementsView>();
    classes[View::Settings] = Make<SettingsView>();
    classes[View::RateUs] = Make<RateUsView>();
    classes[View::HowToPlay] = Make<HowToPlayView>();
    classes[View::Shop] = Make<ShopView>();
    return classes;
}

}  // namespace quillmere
