/*
 * Drives the booster row and the booster-use screen through the whole headless game: a test writes
 * the saved game directly, puts a board in play, presses buttons and cells, and runs frames until
 * timed effects are over. Outcomes are read back from the view stack, the saved counts and coins,
 * the level in play and the audio events heard. Start has to come first, since it builds the scene
 * that `game` points to, and the event list is emptied before a press whose sounds are checked.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/Dialog.h"
#include "platform/ui/Graphic.h"
#include "views/BoardFixture.h"
#include "views/boosters/BoostersUseView.h"
#include "views/boosters/BoostersView.h"

namespace quillmere::viewtest {
namespace {

class BoostersViewTest : public BoardFixture {
protected:
    // Level `levelNumber` of the player with a board of a crystal at cell 5
    // and a disabled cell 6 in play, and these boosters.
    LevelView& PlayWithBoosters(std::vector<int> boosters, int levelNumber = 6) {
        // The default of 6 is the lowest level at which the first test finds the row shown; below
        // it a click by name would find no active button.
        StoredGame(*game).level = levelNumber;
        // The counts stand in the order hammer, zap, shuffle, so {0, 2, 0} is two zaps and nothing
        // else.
        StoredGame(*game).boosters = std::move(boosters);
        Level level = Board(4, 4, {{5, Tile::Crystal}, {6, Tile::Disabled}, {9, Tile::Tri}});
        LevelView& board = Play(level);
        game->UpdateViews();
        Frames(2);
        return board;
    }

    void TapCell(int index) { Tap(Board().GetTilePosition(index)); }

    View Top() const { return game->views->topMostView(); }

    // Played() returns only what came since its last call, so each Heard uses those events up and
    // cannot be asked twice about the same press.
    bool Heard(const std::string& event) {
        const std::vector<std::string> played = Played();
        return std::find(played.begin(), played.end(), event) != played.end();
    }

    BoostersView& Row() { return *game->views->Get<BoostersView>(View::Boosters); }
};

TEST_F(BoostersViewTest, TheRowShowsFromLevelSixAndNeverInATournament) {
    Start();
    // The limit lies between 5 and 6. Level 40 comes twice so that only the tournament id can
    // account for the hidden row.
    const struct {
        int level;
        bool tournament;
        bool shown;
    } cases[] = {{5, false, false}, {6, false, true}, {40, false, true}, {40, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.tournament ? " (tournament)" : ""));
        StoredGame(*game).level = c.level;
        Level level(3, 3);
        if (c.tournament) level.tournamentId = "cup";
        Play(level);
        EXPECT_EQ(Row().Object().ActiveSelf(), c.shown);
    }
    // Opened with animation the panels slide up from below, the shop last.
    StoredGame(*game).level = 6;
    StoredGame(*game).currentLevel = Level(3, 3);
    StoredGame(*game).currentLevel.started = true;
    game->views->Change(View::BoosterUse, false);
    game->LoadLevel(true);
    Frames(1);
    auto* shop = Row().boosterShop->GetComponent<platform::RectTransform>();
    // Still the full 200 units down after one frame, as the shop waits for the other panels; 100
    // more frames, about 1.7 s, bring it to rest at 0.
    EXPECT_FLOAT_EQ(shop->anchoredPosition.y, -200.0f);
    Frames(100);
    EXPECT_FLOAT_EQ(shop->anchoredPosition.y, 0.0f);
}

TEST_F(BoostersViewTest, AHammerIgnoresEarlyTapsAndCellsItCannotTake) {
    Start();
    LevelView& board = PlayWithBoosters({1, 0, 0});
    EXPECT_EQ(Row().boosterHammerCount->text, "1");
    Played();
    ASSERT_TRUE(Click("BoosterHammerButton"));
    EXPECT_EQ(Top(), View::BoosterUse);
    EXPECT_TRUE(Heard("hammer_select"));
    EXPECT_FALSE(Row().boosterZapButton->Object().ActiveSelf()) << "only the hammer's button shows";
    EXPECT_FALSE(Row().boosterUndoButton->Object().ActiveSelf());
    TapCell(5);  // within 0.75 s
    EXPECT_EQ(Top(), View::BoosterUse);
    // 45 frames are 0.75 s, and the two frames of the early tap come on top, so the next taps are
    // no longer early.
    Frames(45);
    TapCell(0);  // empty
    TapCell(6);  // disabled
    EXPECT_EQ(Top(), View::BoosterUse);
    EXPECT_EQ(game->data.BoosterCount(Booster::Hammer), 1);
    TapCell(5);
    EXPECT_EQ(game->data.BoosterCount(Booster::Hammer), 0) << "taken when the cell is picked";
    EXPECT_TRUE(Heard("hammer_use"));
    EXPECT_EQ(game->currentLevel().GetTile(5), Tile::Crystal) << "the crystal stays until the hammer lands";
    Frames(75);
    EXPECT_EQ(Top(), View::Level);
    EXPECT_EQ(game->currentLevel().GetTile(5), Tile::Empty);
    EXPECT_EQ(game->currentLevel().hammersUsed, 1);
    // The board's own items must lose the entry too, or one would stay on show over a cell the
    // level holds as empty.
    EXPECT_FALSE(board.items.contains(5));
    EXPECT_TRUE(Row().boosterZapButton->Object().ActiveSelf()) << "the row is whole again";
}

TEST_F(BoostersViewTest, APressOverTheRowCancelsAndRunsTheCompletedOrFailedCheck) {
    Start();
    StoredGame(*game).level = 6;
    StoredGame(*game).boosters = {1, 1, 1};
    // A full board that cannot move: failed, though nobody has said so yet.
    Play(Board(2, 2, {{0, Tile::Crystal}, {1, Tile::Tri}, {2, Tile::Quad}, {3, Tile::Penta}}));
    // Failed() works the answer out from the board, while `failed` is the recorded flag. They must
    // differ here, or finding the flag set later would prove nothing.
    ASSERT_TRUE(game->currentLevel().Failed());
    ASSERT_FALSE(game->currentLevel().failed);
    ASSERT_TRUE(Click("BoosterZapButton"));
    ASSERT_EQ(Top(), View::BoosterUse);
    // Low on the screen, within the first 0.75 s.
    PressAt({540.0f, 0.12f * 1920.0f});
    // The wait that holds back cell picks does not hold back a cancel.
    EXPECT_FALSE(game->views->IsVisible(View::BoosterUse));
    EXPECT_TRUE(game->currentLevel().failed) << "the check found the board stuck (and asked for the failed screen)";
    EXPECT_EQ(game->data.BoosterCount(Booster::Zap), 1) << "nothing used";
}

// Stock comes before the advert. A free use needs all three counts at zero, not just the hammer's,
// and an advert watched but not yet consumed, so two zaps are enough to refuse it.
TEST_F(BoostersViewTest, ABoosterIsUsedFromStockOrOnceForFreeAfterAnAdvertWhenNoneAreLeft) {
    Start();
    const struct {
        const char* what;
        std::vector<int> boosters;
        bool adWatched, adUsed;
        bool opens;  // else the shop is asked for
    } cases[] = {
        {"a hammer in stock", {1, 0, 0}, false, false, true},
        {"no hammer but zaps", {0, 2, 0}, true, false, false},
        {"nothing left, an advert watched", {0, 0, 0}, true, false, true},
        {"nothing left, the advert used", {0, 0, 0}, true, true, false},
        {"nothing left, no advert", {0, 0, 0}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayWithBoosters(c.boosters);
        // Set after PlayWithBoosters, because that call puts a new level in play.
        StoredGame(*game).currentLevel.adWatched = c.adWatched;
        StoredGame(*game).currentLevel.adWatchedAndConsumed = c.adUsed;
        ASSERT_TRUE(Click("BoosterHammerButton"));
        EXPECT_EQ(Top() == View::BoosterUse, c.opens);
        if (!c.opens) continue;
        Frames(45);
        TapCell(9);
        Frames(75);
        EXPECT_EQ(game->currentLevel().hammersUsed, 1);
        // The first case spends its hammer, 1 to 0, and leaves the advert flag false. The free one
        // starts at 0, must not go to -1, and sets the flag so that it cannot be had again.
        const bool free = c.boosters[0] == 0;
        EXPECT_EQ(game->currentLevel().adWatchedAndConsumed, free);
        EXPECT_EQ(game->data.BoosterCount(Booster::Hammer), 0);
    }
}

// Undo has no stock; it costs coins. The playback's first entry is the seed, so a size of 1 means
// no move and 2 means one move.
TEST_F(BoostersViewTest, UndoChargesOnlyWhenThereIsAMoveToTakeBack) {
    Start();
    PlayWithBoosters({0, 0, 0});
    StoredGame(*game).coins = 50;
    Played();
    // Only the seed is recorded: nothing to take back, nothing charged.
    ASSERT_TRUE(Click("BoosterUndoButton"));
    EXPECT_TRUE(Heard("no_more_undo"));
    EXPECT_EQ(game->data.coins, 50);

    game->MoveToDirection(Direction::Right);
    ASSERT_EQ(game->currentLevel().playback.size(), 2u);
    Frames(20);
    ASSERT_TRUE(Click("BoosterUndoButton"));
    EXPECT_TRUE(Heard("undo"));
    EXPECT_EQ(game->data.coins, 50 - GameData::UNDO_COST);
    EXPECT_EQ(game->currentLevel().playback.size(), 1u);
    EXPECT_TRUE(Board().IsAnimating()) << "the items shrink away and come back";
    Frames(30);
    EXPECT_FALSE(Board().IsAnimating());
    EXPECT_EQ(Board().items.at(5)->tile, Tile::Crystal);

    game->MoveToDirection(Direction::Down);
    // One coin under the price, with a move there to take back, so only the coins can stop this
    // undo.
    StoredGame(*game).coins = GameData::UNDO_COST - 1;
    Frames(20);
    ASSERT_TRUE(Click("BoosterUndoButton"));
    EXPECT_EQ(game->data.coins, GameData::UNDO_COST - 1);
    EXPECT_EQ(game->currentLevel().playback.size(), 2u);
    EXPECT_TRUE(game->dialog->IsShown());
    EXPECT_EQ(game->dialog->Text(), "You don't have enough coins to undo!");
}

TEST_F(BoostersViewTest, AShuffleTakesAnyTapAndKeepsTheRowStillUntilItEnds) {
    Start();
    PlayWithBoosters({0, 0, 1});
    ASSERT_TRUE(Click("BoosterShuffleButton"));
    EXPECT_EQ(game->views->Get<BoostersUseView>(View::BoosterUse)->boosterInfo->text,
              "Tap anywhere to shuffle the game board!");
    Frames(45);
    Played();
    // The height matters: a press low on the screen, over the row, would cancel instead.
    PressAt({540.0f, 1500.0f});  // above the board, on no cell
    // The use screen closes and the count is spent at the press, while the shuffle itself runs on
    // behind the locked buttons.
    EXPECT_EQ(Top(), View::Level);
    EXPECT_EQ(game->data.BoosterCount(Booster::Shuffle), 0);
    EXPECT_TRUE(Heard("shuffle_use"));
    EXPECT_FALSE(Row().boosterHammerButton->interactable) << "the row waits for the shuffle";
    EXPECT_TRUE(Row().boosterUndoButton->interactable);
    Frames(250);
    EXPECT_TRUE(Row().boosterHammerButton->interactable);
    EXPECT_EQ(game->currentLevel().shufflesUsed, 1);
}

}  // namespace
}  // namespace quillmere::viewtest
