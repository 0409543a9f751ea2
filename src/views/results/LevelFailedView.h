#pragma once

#include <array>
#include <string>

#include "board/Booster.h"
#include "game/BaseView.h"
#include "game/ViewInterfaces.h"

namespace quillmere {

class GameData;
class Level;

namespace platform {
class Button;
class RectTransform;
class UiImage;
class UiText;
}  // namespace platform

// The pop-up of a board that can no longer move: the three boosters as a way
// back into the level (from stock, bought with coins, or for an advert), a
// button to look at the board, and the close button that gives the level up.
class LevelFailedView final : public BaseView, public IOpenWithDelay {
public:
    // What a booster button offers; exactly one of its four texts shows it.
    enum class Offer { Count, Use, Ad, Cost };

    platform::RectTransform* popup = nullptr;  // "Popup"
    platform::UiImage* bg = nullptr;  // the view's own background, darkening
    platform::Button* close = nullptr;  // "ClosePopUp": give the level up
    platform::Button* viewGameBoard = nullptr;  // "ViewGameBoard"
    platform::Button* hammer = nullptr;
    platform::Button* zap = nullptr;
    platform::Button* shuffle = nullptr;
    platform::UiText* hammerCount = nullptr;
    platform::UiText* hammerCost = nullptr;
    platform::UiText* hammerAd = nullptr;
    platform::UiText* hammerUse = nullptr;
    platform::UiText* zapCount = nullptr;
    platform::UiText* zapCost = nullptr;
    platform::UiText* zapAd = nullptr;
    platform::UiText* zapUse = nullptr;
    platform::UiText* shuffleCount = nullptr;
    platform::UiText* shuffleCost = nullptr;
    platform::UiText* shuffleAd = nullptr;
    platform::UiText* shuffleUse = nullptr;
    platform::UiText* level = nullptr;  // "PopUpHeaderText"

    void Create() override;
    // Only switches the view's object on or off; Open animates it.
    void Visible(bool visible, bool animate) override;
    void ViewChanged(View view, bool animate) override;
    void Open(float delay) override;
    // Shows the one text that fits the player's stock, coins and the level's
    // advert, and binds the matching action to `button`.
    void BoosterButton(Booster booster, platform::Button& button, platform::UiText& count, platform::UiText& cost,
                       platform::UiText& ad, platform::UiText& use);

    static Offer OfferFor(const GameData& data, const Level& level, Booster booster);
    // "Hammer", "Zap", "Shuffle": the booster in the advert's statistics.
    static std::string BoosterName(Booster booster);

private:
    // A booster's button and its four texts, as fields to fill and read.
    struct BoosterRow {
        Booster booster;
        platform::Button*& button;
        platform::UiText*& count;
        platform::UiText*& cost;
        platform::UiText*& ad;
        platform::UiText*& use;
    };
    std::array<BoosterRow, BOOSTER_COUNT> Rows();

    void UseBooster(Booster booster, bool consume);
    void BuyBooster(Booster booster);
    void WatchAdvert(Booster booster, platform::Button& button);
};

}  // namespace quillmere
