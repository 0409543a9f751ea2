#pragma once

#include <functional>
#include <string>

#include "views/widgets/PopupView.h"
#include "views/profile/ContactSettings.h"

namespace quillmere {

// Asks the player, after some level chests, to rate the game: the rate
// button opens the game's store page (and the question is never asked
// again), the feedback button a mail to the makers. Hearts rise from the
// rate button while it waits. The pop-up is freed when it closes.
class RateUsView final : public PopupView {
public:
    static constexpr const char* FEEDBACK_SUBJECT = "Quillmere! Feedback";
    static constexpr int HEART_EVERY_FRAMES = 60;
    static constexpr float HEART_DEPTH = 2.0f;  // world units in front of the camera: over the interface
    static constexpr float DIMMED_FOR_RATING = 0.85f;

    platform::Button* rateUsButton = nullptr;
    ContactSettings contact;
    // Opens the store page or a mail draft (tests put their own here).
    std::function<bool(const std::string& url)> openURL;

    void Create() override;
    void Visible(bool visible, bool animate) override;

    void Rate();
    void Feedback();
    void Close();

protected:
    void Update() override;

private:
    long framesShown_ = 0;
};

}  // namespace quillmere
