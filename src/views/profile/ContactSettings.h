#pragma once

#include <string>
#include <string_view>

namespace quillmere {

class TextAssets;

// Where players reach the game's makers, from the text asset
// "settings/Contact" ({"supportEmail": ADDRESS, "storePage": URL}): the
// address of the support and feedback mails, and the page where the game is
// rated. A part that is not set leaves its button out.
struct ContactSettings {
    std::string supportEmail;
    std::string storePage;

    static ContactSettings Load(const TextAssets& assets);

    // A mail draft to the support address: "mailto:" + the address +
    // "?subject=" + the subject + "&body=My player ID: " + the id, the
    // subject and the body URL-escaped; empty without an address.
    std::string Mail(std::string_view subject, std::string_view playerId) const;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("supportEmail", self.supportEmail);
        v("storePage", self.storePage);
    }
};

}  // namespace quillmere
