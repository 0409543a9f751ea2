/*
 * Follows the flower picker from its grid of cards to the garden spot it edits. Pressing an
 * unlocked card plants that kind at once; pressing a locked one either tells the score still
 * missing or, with enough score, unlocks a random kind and opens a reveal screen whose claim does
 * the planting. The fixture starts with two kinds unlocked, at cards 0 and 7. Tests open the
 * picker for a spot before pressing cards, since that spot decides where a flower grows.
 */
#include <cmath>

#include "game/Dialog.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "progress/Flowers.h"
#include "views/MetaSceneFixture.h"
#include "views/garden/FlowerPickedView.h"
#include "views/garden/FlowerPickerView.h"
#include "views/garden/FlowerView.h"
#include "views/garden/FlowersView.h"

namespace quillmere::viewtest {
namespace {

// Picture turns about the screen's axis, in degrees.
float Turn(const platform::SceneObject& object) {
    // Follows where the object's own x axis ends up: a quarter turn sends (1, 0, 0) to (0, 1, 0),
    // which reads as 90. The result stays between -180 and 180, and an untouched card reads 0.
    const glm::vec3 x = object.localRotation * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(x.y, x.x));
}

class FlowerPickerViewTest : public MetaSceneFixture {
protected:
    // The garden at level 16, all awake, "rose2" unlocked at card 7 and chosen for spot 2.
    void SetUp() override {
        MetaSceneFixture::SetUp();
        PrepareMenu(16, 5);
        Prepare([](GameData& data) {
            // The number is the card's place in the grid and the text is the kind it shows. The
            // collection already holds the kind of card 0, so it now has two entries.
            data.flowerCollection.push_back({7, "rose2"});
            data.SetFlower(2, "rose2");
        });
        Start();
        game->views->Change(View::Menu, false);
    }
    FlowerPickerView& OpenFor(int spot) {
        auto& picker = *game->views->Get<FlowerPickerView>(View::FlowerPicker);
        picker.Open(spot);
        Seconds(3.0f);  // every card has bounced in
        return picker;
    }
    FlowerView& Spot(int i) { return *game->views->Get<FlowersView>(View::Flowers)->Get(i); }
    // Models are compared by mesh address, which works as long as copies of one resource share a
    // single mesh.
    const platform::Mesh* ModelOf(int spot) { return Spot(spot).renderer->mesh.get(); }
    const platform::Mesh* ModelOf(const char* id) {
        // A throwaway copy is made just to learn which mesh the kind uses, then destroyed so that
        // it does not stay in the scene. The returned pointer serves for comparison and should not
        // be used to draw.
        platform::SceneObject* copy = resources.Instantiate(Flowers::GetFlower(id).resource, loop.GetScene());
        const platform::Mesh* mesh = copy->GetComponent<platform::MeshRenderer>()->mesh.get();
        loop.GetScene().Destroy(*copy);
        return mesh;
    }
};

TEST_F(FlowerPickerViewTest, FiftyCardsShowTheUnlockedKindsAndTheSpotsChoice) {
    FlowerPickerView& picker = OpenFor(2);
    ASSERT_EQ(picker.cards.size(), Flowers::flowers().size());
    for (std::size_t i = 0; i < picker.cards.size(); ++i) {
        const FlowerCard& card = picker.cards[i];
        const bool unlocked = i == 0 || i == 7;
        EXPECT_EQ(card.hasId(), unlocked) << i;
        EXPECT_EQ(card.middle->Object().ActiveSelf(), unlocked) << i;
        EXPECT_EQ(card.lock->ActiveSelf(), !unlocked) << i;
        EXPECT_EQ(card.highlight->Object().ActiveSelf(), i == 7) << i;  // rose2 grows in spot 2
    }
    EXPECT_EQ(picker.cards[7].middle->sprite, resources.Sprite("_FlowerRenders/Rose2"));
    EXPECT_EQ(picker.flowerInfoText->text, "Score 5000 more to unlock a new flower!");
    EXPECT_EQ(picker.flowerProgressText->text, "0 / 5000");
    // Five to a row, the next row under the first.
    const auto* first = picker.cards[0].object->GetComponent<platform::RectTransform>();
    // Index 5 is the first card of the second row, as indices 0 to 4 fill the first. Screen y
    // grows upwards, so the lower row has the smaller value.
    const auto* sixth = picker.cards[5].object->GetComponent<platform::RectTransform>();
    EXPECT_NEAR(first->ScreenRect().Center().x, sixth->ScreenRect().Center().x, 1e-3f);
    EXPECT_LT(sixth->ScreenRect().Center().y, first->ScreenRect().Center().y);
    EXPECT_EQ(picker.cards[7].object->Name(), "FlowerCard7");
    // The desktop's Escape closes it.
    backend.PressKey(platform::Key::Back);
    Frames(1);
    backend.ReleaseKey(platform::Key::Back);
    Frames(1);
    EXPECT_FALSE(game->views->IsVisible(View::FlowerPicker));
}

TEST_F(FlowerPickerViewTest, AnUnlockedCardGrowsInTheSpotBeingEdited) {
    FlowerPickerView& picker = OpenFor(4);
    // Makes sure the spot starts with another model; otherwise the comparison after the press
    // could pass without any change.
    ASSERT_EQ(ModelOf(4), ModelOf("daisy1"));
    picker.CardPressed(7);
    EXPECT_EQ(game->data.GetFlowerId(4), "rose2");
    EXPECT_EQ(ModelOf(4), ModelOf("rose2"));
    EXPECT_TRUE(picker.cards[7].highlight->Object().ActiveSelf());
    EXPECT_FALSE(picker.cards[0].highlight->Object().ActiveSelf());
    EXPECT_EQ(GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue).GetFlowerId(4), "rose2");  // saved
    // The close button takes the picker away.
    Click(*picker.Object().FindRecursive("Close")->GetComponent<platform::Button>());
    EXPECT_FALSE(game->views->IsVisible(View::FlowerPicker));
    EXPECT_EQ(Played("flower_picker_hide"), 1);
}

TEST_F(FlowerPickerViewTest, ALockedCardTellsTheScoreStillToCollect) {
    FlowerPickerView& picker = OpenFor(0);
    // The next flower costs 5000, so 5000 - 1200 = 3800 points are still missing, and the press
    // may neither unlock anything nor open the reveal.
    StoredGame(*game).nextFlowerScoreCollected = 1200;
    picker.CardPressed(20);
    EXPECT_TRUE(game->dialog->IsShown());
    EXPECT_EQ(game->dialog->Text(), "Collect 3800 more points to unlock new flower!");
    EXPECT_EQ(game->data.flowerCollection.size(), 2u);
    EXPECT_FALSE(game->views->IsVisible(View::FlowerPicked));
}

TEST_F(FlowerPickerViewTest, WithScoreEnoughALockedCardUnlocksARandomKindThere) {
    FlowerPickerView& picker = OpenFor(1);
    // 300 more than the 5000 needed. The unlock takes 5000 and keeps the rest, so 300 count
    // towards the next flower.
    StoredGame(*game).nextFlowerScoreCollected = 5300;
    const int coins = game->data.coins;
    Frames(20);
    // The locked cards call for a tap; the unlocked ones stay still.
    EXPECT_GT(std::abs(Turn(*picker.cards[20].object)) + std::abs(Turn(*picker.cards[21].object)), 0.5f);
    EXPECT_FLOAT_EQ(Turn(*picker.cards[7].object), 0.0f);
    EXPECT_TRUE(picker.cards[20].highlight->Object().ActiveSelf());

    picker.CardPressed(20);
    ASSERT_EQ(game->data.flowerCollection.size(), 3u);
    // The kind is random, so the test reads it from the data and compares everything later with
    // this copy.
    const FlowerInCollection unlocked = game->data.flowerCollection.back();
    EXPECT_EQ(unlocked.index, 20);
    EXPECT_EQ(game->data.nextFlowerScoreCollected, 300);
    // The coins are random too, from 5 to 14, and are credited at the unlock, before the reveal
    // shows them.
    const int paid = game->data.coins - coins;
    EXPECT_GE(paid, 5);
    EXPECT_LT(paid, 15);
    // Only 300 points remain, so the locked cards stop calling and this one is back upright.
    EXPECT_FLOAT_EQ(Turn(*picker.cards[20].object), 0.0f);
    ASSERT_TRUE(game->views->IsCurrent(View::FlowerPicked));
    auto& picked = *game->views->Get<FlowerPickedView>(View::FlowerPicked);

    // A tap before 0.75 s reveals nothing; one after it spins the card into the new kind.
    PressAt({540.0f, 960.0f});
    Seconds(4.0f);
    EXPECT_FALSE(picked.Revealed());
    PressAt({540.0f, 960.0f});
    Seconds(3.0f);
    EXPECT_FALSE(picked.Revealed());
    Seconds(2.0f);
    ASSERT_TRUE(picked.Revealed());
    EXPECT_EQ(picked.text->text, "NEW FLOWER\nUNLOCKED!");
    EXPECT_EQ(picked.coins->text, "+" + std::to_string(paid));
    EXPECT_EQ(picked.middle->sprite, resources.Sprite(Flowers::GetFlower(unlocked.id).render));
    // The garden still shows the old kind until the claim.
    EXPECT_EQ(game->data.GetFlowerId(1), "daisy1");

    Click(*picked.claimButton);
    Seconds(0.6f);
    EXPECT_FALSE(game->views->IsVisible(View::FlowerPicked));
    EXPECT_TRUE(game->views->IsCurrent(View::FlowerPicker));
    EXPECT_EQ(game->data.GetFlowerId(1), unlocked.id);
    EXPECT_EQ(ModelOf(1), ModelOf(unlocked.id.c_str()));
    // The picker stayed open underneath, so its card has to be refreshed by the claim without
    // being opened again.
    EXPECT_TRUE(picker.cards[20].hasId());
    EXPECT_TRUE(picker.cards[20].middle->Object().ActiveSelf());
    EXPECT_EQ(GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue).GetFlowerId(1), unlocked.id);
    EXPECT_EQ(Played("flower_claim"), 1);
}

}  // namespace
}  // namespace quillmere::viewtest
