/*
 * Builds the garden's spots and matches what they show to the game data. Create makes a container
 * with a FlowerView for each spot and sets its first state without animation; ViewChanged later
 * wakes or puts to sleep flowers until the counts agree, and DataUpdated reveals spots as levels
 * are reached. A single time bubble, new-flower bubble and spawn effect are shared by all spots
 * and moved to the flower that needs them. Create must have run before the other methods, as
 * several index the flowers by spot without a check.
 */
#include "views/garden/FlowersView.h"

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "animation/ShapeCurve.h"
#include "game/Game.h"
#include "game/ITappable.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Scene.h"
#include "views/garden/FlowerView.h"
#include "views/garden/TimeLeftText.h"

namespace quillmere {

namespace {

// Bubbles stand a little in front of their flower, so its leaves never cut them.
constexpr float BUBBLE_DEPTH = -0.3f;
constexpr float BUBBLE_POINTER_Y = -0.442f;
constexpr float TALL_SCREEN_SHIFT = 0.2f;

}  // namespace

// Either side of the menu's middle, above its bar: the spots further back
// stand higher, so under the camera's straight view each one shows beside
// and above those in front instead of behind them.
const std::array<glm::vec3, FlowersView::SPOTS> FlowersView::positions = {
    glm::vec3(2.0f, 2.9f, 3.0f), glm::vec3(-2.05f, 2.9f, 3.0f), glm::vec3(2.85f, 3.25f, 8.75f),
    glm::vec3(-2.85f, 3.1f, 11.5f), glm::vec3(2.35f, 3.55f, 14.15f)};

// Works on a copy of the base position, so calling it on every view change never adds up. With
// three or more goals only the two front spots move outwards: x goes from 2.0 to 2.64 and from
// -2.05 to about -2.71.
glm::vec3 FlowersView::SpotBeside(int i, std::size_t goals) {
    glm::vec3 spot = positions[static_cast<std::size_t>(i)];
    constexpr float ASIDE = 1.32f;  // the outer eggs' counters end 2.1 units out
    if (i < 2 && goals >= 3) spot.x *= ASIDE;
    return spot;
}

void FlowersView::Create() {
    platform::Scene& scene = GetScene();
    // Both holders are made before the flowers, because the time bubble is hung under the first
    // and the "Z"s under the second.
    flowersObject = &scene.CreateObject("Flowers");
    sleepZs = &scene.CreateObject("SleepZs");
    sleepZs->localScale = glm::vec3(Z_SCALE);
    const GameData& data = game->data;
    bool bubbleGiven = false;
    for (int i = 0; i < SPOTS; ++i) {
        platform::SceneObject& container = scene.CreateObject("FlowerContainer", flowersObject);
        container.localPosition = positions[static_cast<std::size_t>(i)];
        FlowerView& flower = container.AddComponent<FlowerView>().Load(i, *game, *this);
        flowers.push_back(&flower);
        auto& box = container.AddComponent<platform::BoxCollider>();
        // The container's origin is the flower's foot, so the box is raised by half its height to
        // cover the flower from foot to top.
        box.center = {0.0f, FlowerView::HEIGHT * 0.5f, 0.0f};
        box.size = {0.8f, FlowerView::HEIGHT, 1.0f};
        // The shadow picture is drawn flat already: it faces the camera like the flower.
        if (platform::SceneObject* shadow = game->InstantiateResource("_Effects/Shadow")) {
            shadow->SetParent(&container, false);
            shadow->localPosition = {0.0f, 0.0f, -0.025f};
            shadow->localScale = glm::vec3(0.5f);
        }
        // Visibility is settled before sleep, since ShowTimeLeft ignores a hidden flower.
        flower.Visible(IsFlowerVisible(i), false);
        // Sleepers are filled from spot 0 upwards: if MAX_FLOWERS is 5 and three are awake, 3 < 5
        // and 3 < 4 put spots 0 and 1 to sleep, and 3 < 3 leaves spot 2 awake. Only the first
        // sleeper asks for the single bubble.
        if (data.flowersAwake < GameData::MAX_FLOWERS - i) {
            flower.Sleep(true, false, false);
            if (!bubbleGiven) ShowTimeLeft(flower);
            bubbleGiven = true;
        }
    }
    newBubble = game->InstantiateResource("_Bubbles/NewBubble");
    if (newBubble != nullptr) {
        newBubble->SetParent(flowersObject, false);
        newBubble->AddComponent<ITappableDelegate>().ListenToTaps([this]() {
            // The flower is looked up at the moment of the tap, because the bubble moves to
            // another spot as flowers sleep, wake or appear.
            if (FlowerView* flower = NewBubbleFlower()) flower->OnTap();
        });
        newBubble->SetActive(false);
    }
    if (platform::SceneObject* spawn = game->InstantiateResource("_Effects/Spawn")) {
        spawn->SetParent(flowersObject, false);
        spawnEffect = spawn->GetComponent<platform::ParticleSystem>();
    }
}

void FlowersView::ViewChanged(View view, bool /*animate*/) {
    const GameData& data = game->data;
    if (view == View::Menu) {
        // The garden catches up with what happened elsewhere: failures on the
        // board, flowers that woke while it was covered, a skipped night.
        bool wakeSound = true;
        // Each pass wakes at most one flower and puts at most one to sleep, so as many passes as
        // spots can close the whole gap. With two awake here and four in the data, the first two
        // passes wake one each and the rest do nothing.
        for (int i = 0; i < SPOTS; ++i) {
            if (FlowersAwakeCount() < data.flowersAwake) {
                // Several waking at once are one sound, as the controller plays them.
                WakeUpFlower(wakeSound);
                wakeSound = false;
            }
            if (FlowersSleepingCount() < data.flowersAssleep()) SetFlowerAsleep();
        }
    }
    const std::size_t goals = game->currentLevel().goals.size();
    for (std::size_t i = 0; i < flowers.size(); ++i) {
        flowers[i]->Object().localPosition = SpotBeside(static_cast<int>(i), goals);
    }
    // A tournament board hides the whole holder, and with it the flowers and their bubbles. Each
    // flower takes its pose again in OnEnable when the holder comes back.
    const bool tournamentBoard = game->currentLevel().isTournament() && game->views->IsVisible(View::Level);
    flowersObject->SetActive(!tournamentBoard);
}

// Can run on every data change, as FlowerView::Visible ignores spots that stay as they are; only a
// newly reached spot plays its spawn effect.
void FlowersView::DataUpdated(const GameData& /*data*/) {
    for (int i = 0; i < SPOTS; ++i) flowers[static_cast<std::size_t>(i)]->Visible(IsFlowerVisible(i), true);
}

FlowerView* FlowersView::Get(int index) const {
    return index >= 0 && index < static_cast<int>(flowers.size()) ? flowers[static_cast<std::size_t>(index)] : nullptr;
}

bool FlowersView::IsFlowerVisible(int i) const {
    // One more spot shows with each level: if the constant were 3, spot 0 would appear at level 4
    // and spot 4 at level 8.
    return i + GameData::FLOWERS_WILL_APPEAR_AFTER_LEVEL < game->data.level;
}

// Counts hidden spots as well, so the awake and sleeping counts always add up to the number of
// flowers.
int FlowersView::FlowersAwakeCount() const {
    int awake = 0;
    for (const FlowerView* flower : flowers) awake += flower->isSleeping ? 0 : 1;
    return awake;
}

int FlowersView::FlowersSleepingCount() const { return static_cast<int>(flowers.size()) - FlowersAwakeCount(); }

// Wakes the first sleeper by spot. The bubble goes away even when others still sleep, or when
// there was nobody to wake.
void FlowersView::WakeUpFlower(bool playAudio) {
    for (FlowerView* flower : flowers) {
        if (!flower->isSleeping) continue;
        flower->Sleep(false, true, playAudio);
        break;
    }
    HideTimeLeft();
}

void FlowersView::SetFlowerAsleep() {
    for (FlowerView* flower : flowers) {
        if (flower->isSleeping) continue;
        flower->Sleep(true, true, true);
        ShowTimeLeft(*flower);
        return;
    }
}

int FlowersView::GetLastAwakeFlower() const {
    for (int i = SPOTS - 1; i >= 0; --i) {
        if (!flowers[static_cast<std::size_t>(i)]->isSleeping) return i;
    }
    // Also the answer when every flower sleeps, so the result alone doesn't prove that this spot
    // is awake.
    return SPOTS - 1;
}

FlowerView* FlowersView::NewBubbleFlower() const {
    // Before all five spots show, the last awake spot may be one still to
    // come: the bubble then stands over the last that shows.
    for (int i = SPOTS - 1; i >= 0; --i) {
        FlowerView* flower = flowers[static_cast<std::size_t>(i)];
        if (!flower->isSleeping && flower->visible) return flower;
    }
    return nullptr;
}

// The bubble is built on first use and then moved from flower to flower. A tap on it counts as a
// tap on its flower, found again by spot index.
void FlowersView::ShowTimeLeft(const FlowerView& flower) {
    if (!flower.visible) return;
    if (timeBubble == nullptr) {
        timeBubble = game->InstantiateResource("_Bubbles/TimeBubble");
        if (timeBubble == nullptr) return;
        timeBubble->SetParent(flowersObject, false);
        timeBubblePointer = timeBubble->Find("Pointer");
        if (platform::SceneObject* text = timeBubble->Find("Text"))
            timeBubbleText = text->GetComponent<platform::TextRenderer>();
        timeBubble->AddComponent<ITappableDelegate>();
    }
    const int spot = flower.index;
    timeBubble->GetComponent<ITappableDelegate>()->ListenToTaps([this, spot]() {
        if (FlowerView* tapped = Get(spot)) tapped->OnTap();
    });
    const glm::vec2 screen = GetInput().ScreenSize();
    const glm::vec3 at = flower.Object().Position();
    float shift = 0.0f;
    // On screens more than twice as tall as wide the bubble moves 0.2 towards the middle: 1080 by
    // 2400 qualifies, 1080 by 1920 doesn't. A flower at x = 2.0 gets its bubble at 1.8.
    if (screen.y > 2.0f * screen.x) shift = at.x >= 0.0f ? TALL_SCREEN_SHIFT : -TALL_SCREEN_SHIFT;
    timeBubble->SetPosition(at + glm::vec3(-shift, TIME_BUBBLE_HEIGHT, BUBBLE_DEPTH));
    if (timeBubblePointer != nullptr) {
        const float scale = timeBubble->LossyScale().x;
        // Moves the pointer back by the same shift so that it still points at the flower. It is a
        // local position, hence the division: at a scale of 0.5 a shift of 0.2 becomes 0.4.
        timeBubblePointer->localPosition.x = scale != 0.0f ? shift / scale : 0.0f;
        timeBubblePointer->localPosition.y = BUBBLE_POINTER_Y;
    }
    timeBubble->SetActive(true);
    if (timeBubbleText != nullptr) timeBubbleText->text = TimeLeftText(game->data.NextFlowerRegenerationTimeLeft());
    // The old timer has to go first, or it would hide the bubble too early for the flower just
    // shown.
    StopRoutine(timer);
    timer = AnimationExtensions::Delay(*this, TIME_BUBBLE_SECONDS, [this]() { HideTimeLeft(); });
}

void FlowersView::HideTimeLeft() {
    StopRoutine(timer);
    if (timeBubble != nullptr) timeBubble->SetActive(false);
}

void FlowersView::AnimateSpawnEffect(glm::vec3 position, float duration, float emissionRate) {
    if (spawnEffect == nullptr) return;
    // One effect serves every spot, so a new call cuts off the previous one, and its leftover
    // particles are cleared before it plays at the new place.
    StopRoutine(spawnAnimation);
    platform::ParticleSystem* effect = spawnEffect;
    effect->Object().SetPosition(position);
    effect->Stop();
    effect->Clear();
    effect->duration = duration;
    effect->Play();
    // The rate starts at half, peaks midway and fades to nothing: a spawning flower's 30 gives 15,
    // 30, then 0 over its five seconds.
    const ShapeCurve rate({{0.0f, emissionRate * 0.5f}, {0.5f, emissionRate}, {1.0f, 0.0f}});
    spawnAnimation = AnimationExtensions::Animate(
        *this, [effect, rate](float t) { effect->emissionRate = rate.Evaluate(t); }, 0.0f, 1.0f, duration, 0.0f,
        Easing::Circular::InOut);
}

void FlowersView::Update() {
    const GameData& data = game->data;
    if (newBubble != nullptr) {
        FlowerView* flower = NewBubbleFlower();
        // The test for a flower belongs to this condition because the position below is read from
        // it without another check.
        const bool shown = !data.isNightTime() && data.CanUnlockNewFlower() && data.flowersAppeared() &&
                           !game->views->IsCurrent(View::FlowerPicker) && flower != nullptr;
        if (newBubble->ActiveSelf() != shown) newBubble->SetActive(shown);
        if (shown)
            newBubble->SetPosition(flower->Object().Position() + glm::vec3(0.0f, NEW_BUBBLE_HEIGHT, BUBBLE_DEPTH));
    }
    // Rewrites the text every frame so that the time left keeps running down while the bubble is
    // open.
    if (timeBubble != nullptr && timeBubble->ActiveSelf() && timeBubbleText != nullptr) {
        timeBubbleText->text = TimeLeftText(data.NextFlowerRegenerationTimeLeft());
    }
}

}  // namespace quillmere
