/*
 * Plays a recorded list of swipes back on a timer. Watch takes the list and resets the playback
 * state; Update then adds up frame time and passes one entry to game->ReplayStep when a step is
 * due and the board is still. The pause and speed buttons only change state that Update reads, and
 * the progress label is rewritten after each change.
 */
#include "views/online/ReplayView.h"

#include "audio/AudioEvents.h"
#include "board/Direction.h"
#include "game/Game.h"
#include "platform/app/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace quillmere {

void ReplayView::Create() {
    title = FindRecursive<platform::UiText>("ReplayTitle");
    progress = FindRecursive<platform::UiText>("ReplayProgress");
    pause = FindRecursive<platform::Button>("ReplayPause");
    faster = FindRecursive<platform::Button>("ReplayFaster");
    share = FindRecursive<platform::Button>("ReplayShare");
    close = FindRecursive<platform::Button>("ClosePopUp");
    if (pause != nullptr) pause->AddListener([this]() { TogglePause(); });
    if (faster != nullptr) faster->AddListener([this]() { Faster(); });
    if (share != nullptr) share->AddListener([this]() { Share(); });
    if (close != nullptr) {
        close->AddListener([this]() {
            game->Play(AudioEvents::SETTINGS_HIDE);
            game->StopWatching();
        });
    }
}

void ReplayView::Visible(bool visible, bool /*animate*/) { Object().SetActive(visible); }

void ReplayView::Watch(const std::string& playerName, int score, std::vector<int> swipes, const std::string& link) {
    swipes_ = std::move(swipes);
    link_ = link;
    next_ = 0;
    sinceStep_ = 0.0f;
    speed_ = 1;
    paused_ = false;
    if (title != nullptr) title->text = playerName + " · " + std::to_string(score);
    ShowProgress();
}

void ReplayView::TogglePause() {
    paused_ = !paused_;
    if (pause != nullptr) {
        // The label names what the next press will do, not the current state.
        if (auto* label = pause->Object().GetComponentInChildren<platform::UiText>(true))
            label->text = paused_ ? "Play" : "Pause";
    }
    ShowProgress();
}

void ReplayView::Share() {
    // With no link or no application nothing can be copied, so neither the sound nor the toast
    // appears.
    if (link_.empty() || game->services.application == nullptr) return;
    game->Play(AudioEvents::SETTINGS_SHOW);
    game->services.application->SetClipboardText(link_);
    game->Toast(LINK_COPIED, 2.0f);
}

void ReplayView::Faster() {
    // Cycles through 1, 2 and 4, then back to 1.
    speed_ = speed_ >= MAX_SPEED ? 1 : speed_ * 2;
    ShowProgress();
}

std::string ReplayView::ProgressText(std::size_t played, std::size_t total, int speed, bool paused) {
    // An empty list counts as finished too. Otherwise the swipe about to play is named, so 11
    // played of 80 reads "Move 12 of 80".
    if (played >= total) return "Finished";
    std::string text = "Move " + std::to_string(played + 1) + " of " + std::to_string(total);
    if (speed > 1) text += " · ×" + std::to_string(speed);
    if (paused) text += " · paused";
    return text;
}

void ReplayView::ShowProgress() {
    if (progress != nullptr) progress->text = ProgressText(next_, swipes_.size(), speed_, paused_);
}

void ReplayView::Update() {
    // Time does not add up while paused, so resuming continues the wait where it stopped.
    if (paused_ || next_ >= swipes_.size() || !game->Watching()) return;
    sinceStep_ += GetTime().frameTime;
    // The wait is 0.45 s at speed 1, 0.225 s at 2 and 0.1125 s at 4.
    if (sinceStep_ < STEP_SECONDS / static_cast<float>(speed_)) return;
    // The next swipe waits for the board to settle, as a player's would.
    if (auto* board = game->ViewAs<ILevelView>(View::Level); board != nullptr && board->IsAnimating()) return;
    // Reset only when a swipe goes out, so one held back by the board plays on the first still
    // frame. Time beyond the step is dropped, which prevents a burst of swipes after a long wait.
    sinceStep_ = 0.0f;
    const int entry = swipes_[next_++];
    game->ReplayStep(static_cast<Direction>(entry));
    ShowProgress();
}

}  // namespace quillmere
