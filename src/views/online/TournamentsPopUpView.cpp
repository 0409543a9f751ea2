/*
 * Fills the tournaments pop-up and points its follow buttons at the pages named in a settings
 * asset. Create loads the pages first, because the same pass that wires each button to openURL
 * also hides it when its page is empty.
 */
#include "views/online/TournamentsPopUpView.h"

#include <utility>

#include "game/Game.h"
#include "platform/app/Application.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/TextAssets.h"
#include "platform/ui/Button.h"

namespace quillmere {

TournamentsPopUpView::SocialPages TournamentsPopUpView::SocialPages::Load(const TextAssets& assets) {
    SocialPages pages;
    const std::optional<std::string> text = assets.Load("settings/SocialPages");
    const std::optional<Json> settings = text ? json::Parse(*text) : std::nullopt;
    // A missing asset, text that does not parse and a value that is not an object all end the same
    // way, with the three pages empty.
    if (!settings || !settings->is_object()) {
        Log::Warning("The social pages are not set (settings/SocialPages): the follow buttons are hidden.");
        return pages;
    }
    json::Read(*settings, pages);
    return pages;
}

void TournamentsPopUpView::Create() {
    FindPopup("TournamentsPopUpText");
    pages = SocialPages::Load(*game->services.assets);
    openURL = &platform::Application::OpenURL;
    if (close != nullptr) close->AddListener([this]() { ClosePopUp(); });
    const std::pair<const char*, const std::string*> follows[] = {
        {"FollowFacebookButton", &pages.facebook},
        {"FollowInstagramButton", &pages.instagram},
        {"FollowTwitterButton", &pages.twitter},
    };
    for (const auto& [name, page] : follows) {
        platform::Button* button = FindButton(name);
        if (button == nullptr) continue;
        button->Object().SetActive(!page->empty());
        // The listener points into the `pages` member and reads it, and openURL, at the press, so
        // a replacement made after Create takes effect.
        button->AddListener([this, page]() {
            if (openURL) openURL(*page);
        });
    }
}

void TournamentsPopUpView::Visible(bool visible, bool animate) { Show(visible, animate, 0.3f); }

}  // namespace quillmere
