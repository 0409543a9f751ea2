#pragma once

#include <string>
#include <vector>

#include "game/BaseView.h"
#include "game/ViewInterfaces.h"

namespace quillmere {

namespace platform {
class Button;
class UiText;
}  // namespace platform

// The controls over a watched attempt: who played it and for what score,
// how far it has come, pause, faster, and the way out ("ClosePopUp", also
// Escape). The recorded swipes play one at a time on the real board view,
// each once the board's animations of the one before have ended.
class ReplayView final : public BaseView, public IReplayView {
public:
    // Between two swipes at normal speed; faster divides it.
    static constexpr float STEP_SECONDS = 0.45f;
    static constexpr int MAX_SPEED = 4;
    static constexpr const char* LINK_COPIED = "Replay link copied to clipboard!";

    platform::UiText* title = nullptr;  // "ReplayTitle"
    platform::UiText* progress = nullptr;  // "ReplayProgress"
    platform::Button* pause = nullptr;  // "ReplayPause"
    platform::Button* faster = nullptr;  // "ReplayFaster"
    platform::Button* share = nullptr;  // "ReplayShare"
    platform::Button* close = nullptr;  // "ClosePopUp"

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void Watch(const std::string& playerName, int score, std::vector<int> swipes, const std::string& link) override;
    // Puts the attempt's link on the clipboard to hand to someone else.
    void Share();
    const std::string& link() const { return link_; }

    void TogglePause();
    void Faster();
    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    // Swipes played so far.
    std::size_t played() const { return next_; }
    std::size_t total() const { return swipes_.size(); }
    // "Move 12 of 80 · ×2", then "Finished" at the end.
    static std::string ProgressText(std::size_t played, std::size_t total, int speed, bool paused);

protected:
    void Update() override;

private:
    void ShowProgress();

    std::vector<int> swipes_;
    std::string link_;
    std::size_t next_ = 0;
    float sinceStep_ = 0.0f;
    int speed_ = 1;
    bool paused_ = false;
};

}  // namespace quillmere
