/*
 * Checks the debug menu in two ways: the reading of a typed level as a plain function without a
 * scene, and the buttons in the running game, where clicks change the saved level number and end
 * the level in play. The menu is there only if the services ask for it before the scene is built.
 */
#include <optional>

#include <gtest/gtest.h>

#include "platform/ui/Graphic.h"
#include "views/BoardFixture.h"
#include "views/board/DebugMenuView.h"

namespace quillmere::viewtest {
namespace {

// Three digits pass and five do not; a sign, a space or a letter spoils the whole text, and zero
// counts as a number.
TEST(DebugMenuViewTypedLevel, DigitsOnlyAndShort) {
    const struct {
        const char* typed;
        std::optional<int> level;
    } cases[] = {{"12", 12},
                 {"0", 0},
                 {"300", 300},
                 {"", std::nullopt},
                 {"1a", std::nullopt},
                 {"-3", std::nullopt},
                 {"12345", std::nullopt},
                 {" 7", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(DebugMenuView::TypedLevel(c.typed), c.level) << '"' << c.typed << '"';
}

class DebugMenuViewTest : public BoardFixture {};

TEST_F(DebugMenuViewTest, ChangesTheLevelAndGivesUpTheOneInPlay) {
    Start([](GameServices& services) { services.debugMenu = true; });
    ASSERT_NE(FindActive("DebugMenu"), nullptr) << "shown from the start";
    platform::SceneObject* field = FindActive("DebugLevelInput");
    ASSERT_NE(field, nullptr);
    PressAt(field->GetComponent<platform::RectTransform>()->ScreenRect().Center());
    backend.TypeText("0");  // after the "1" it shows: level 10
    Frames(1);
    ASSERT_TRUE(Click("DebugGo"));
    EXPECT_EQ(game->data.level, 10);
    ASSERT_TRUE(Click("DebugNext"));
    EXPECT_EQ(game->data.level, 11);
    ASSERT_TRUE(Click("DebugPrevious"));
    // Two steps down from 11 give 9, a number not seen before in this test.
    ASSERT_TRUE(Click("DebugPrevious"));
    EXPECT_EQ(game->data.level, 9);
    EXPECT_EQ(field->GetComponentInChildren<platform::UiText>()->text, "9");
    ASSERT_TRUE(game->currentLevel().started);
    ASSERT_TRUE(Click("DebugEndLevel"));
    EXPECT_TRUE(game->currentLevel().ended);
}

TEST_F(DebugMenuViewTest, OnlyWithTheDebugSwitch) {
    Start();  // without the debug switch
    EXPECT_EQ(FindActive("DebugMenu"), nullptr);
    // The view is not merely hidden: there is none to get.
    EXPECT_EQ(game->views->Get(View::DebugMenu), nullptr);
}

}  // namespace
}  // namespace quillmere::viewtest
