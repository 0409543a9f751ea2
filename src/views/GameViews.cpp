#include "views/GameViews.h"

#include "game/BaseView.h"
#include "platform/scene/SceneObject.h"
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

namespace quillmere {
namespace {

template <class T>
std::function<BaseView&(platform::SceneObject&)> Make() {
    return [](platform::SceneObject& object) -> BaseView& { return object.AddComponent<T>(); };
}

}  // namespace

ViewClasses GameViews() {
    ViewClasses classes;
    classes[View::LoadingSpinner] = Make<EmptyView>();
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
    return classes;
}

}  // namespace quillmere
