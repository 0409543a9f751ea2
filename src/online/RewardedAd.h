#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// The rewarded adverts' two placements and the rule of their reward. An
// advert of `placementIdAllowSkip` may be skipped and still rewards; one of
// `placementId` rewards only when watched to the end.
class RewardedAd final {
public:
    static constexpr std::string_view placementId = "rewardedVideo";
    static constexpr std::string_view placementIdAllowSkip = "video";

    // How a shown advert ended.
    enum class ShowCompletionState { Skipped, Completed, Unknown };

    static std::string_view Placement(bool allowSkip) { return allowSkip ? placementIdAllowSkip : placementId; }
    static bool RewardEarned(std::string_view placement, ShowCompletionState state) {
        if (placement == placementIdAllowSkip) {
            return state == ShowCompletionState::Skipped || state == ShowCompletionState::Completed;
        }
        return state == ShowCompletionState::Completed;
    }
};

}  // namespace quillmere
