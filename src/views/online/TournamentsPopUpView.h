#pragma once

#include <functional>
#include <string>

#include "views/widgets/PopupView.h"

namespace quillmere {

class TextAssets;

// What tournaments are, and where their links are published: the follow
// buttons open the game's pages on three social networks in the browser.
class TournamentsPopUpView final : public PopupView {
public:
    // The pages, from the text asset "settings/SocialPages"
    // ({"facebook": URL, "instagram": URL, "twitter": URL}); a button whose
    // page is not set is hidden.
    struct SocialPages {
        std::string facebook;
        std::string instagram;
        std::string twitter;

        static SocialPages Load(const TextAssets& assets);

        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("facebook", self.facebook);
            v("instagram", self.instagram);
            v("twitter", self.twitter);
        }
    };

    SocialPages pages;
    // Opens a page in the system browser (tests put their own here).
    std::function<bool(const std::string& url)> openURL;

    void Create() override;
    void Visible(bool visible, bool animate) override;
};

}  // namespace quillmere
