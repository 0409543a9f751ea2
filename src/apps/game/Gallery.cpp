#include "apps/game/Gallery.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Scene.h"
#include "progress/Avatars.h"
#include "progress/Flowers.h"
#include "resources/GameResources.h"

namespace quillmere {
namespace {

using platform::Scene;
using platform::SceneObject;

std::vector<Gallery::Page> MetaPages();

std::string SoundFor(const std::string& resource) {
    const std::string gems = "_Gems/";
    if (resource.rfind(gems, 0) == 0) {
        const int number = std::stoi(resource.substr(gems.size()));
        return number == 0 ? "coin_collected" : "gem_match_" + std::to_string(number - 1);
    }
    const struct {
        const char* resource;
        const char* sound;
    } table[] = {
        {"_Stone/Stone", "stone_removed"},        {"_Stone/BlackStone", "stone_removed"},
        {"_Ice/Ice", "ice_cracks"},               {"_Ice/HardIce", "ice_breaks"},
        {"_Portal/PortalBlue", "portal"},         {"_Portal/PortalOrange", "portal"},
        {"_Bomb/Bomb", "bomb_explode"},           {"_Dynamite/DynamiteHorizontal", "dynamite_explode"},
        {"_Dynamite/DynamiteVertical", "dynamite_explode"}, {"_Lock/Lock", "lock_unlocked"},
        {"_Turtle/Turtle", "turtle_move"},        {"_Boosters/hammer", "hammer_use"},
        {"_Boosters/zap", "zap_use"},             {"_Boosters/shuffle", "shuffle_use"},
        {"_Tile/Tile", "pulse"},                  {"_Tile/TileBackground", "display_message"},
        {"_Tile/TileGlow", "booster_highlight"},  {"_Fence/FenceHorizontal", "turtle_rotate"},
        {"_Fence/FenceVertical", "turtle_rotate"}, {"_Clouds/Cloud", "night_ends"},
        {"_Effects/Heart", "flower_wake_up"},     {"_Effects/SleepZ", "flower_fall_sleep"},
    };
    for (const auto& entry : table) {
        if (resource == entry.resource) return entry.sound;
    }
    return "display_message";
}

constexpr int COLUMNS = 5;
constexpr float CELL = 1.75f;  // world units

}  // namespace

Gallery& Gallery::Build(platform::Scene& scene, const platform::Resources& resources, AudioPlayer* audio) {
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.localPosition = {0.0f, 0.0f, -10.0f};
    platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
    camera.orthographicSize = 8.0f;
    camera.backgroundColor = {0.56f, 0.8f, 0.96f, 1.0f};

    if (SceneObject* sky = resources.Instantiate("_Sky/Sky", scene)) {
        sky->localPosition = {0.0f, 0.0f, 50.0f};
        sky->localScale = {10.0f, 16.5f, 1.0f};
    }
    SceneObject& root = scene.CreateObject("Gallery");
    Gallery& gallery = root.AddComponent<Gallery>();
    gallery.audio_ = audio;
    gallery.resources_ = &resources;
    SceneObject& burst = scene.CreateObject("Burst", &root);
    gallery.burst_ = &burst.AddComponent<platform::ParticleSystem>();
    gallery.burst_->startColor = {1.0f, 0.95f, 0.6f, 1.0f};
    gallery.burst_->endColor = {1.0f, 0.6f, 0.9f, 0.0f};
    gallery.burst_->startSize = 0.16f;
    gallery.burst_->gravity = {0.0f, -2.0f, 0.0f};
    gallery.burst_->sprite = resources.Sprite("CoinIcon");
    // The title: which page this is, and a place to click for the next.
    gallery.title_ = &scene.CreateObject("Title", &root);
    gallery.title_->localPosition = {0.0f, 7.45f, -2.0f};
    gallery.title_->AddComponent<platform::BoxCollider>().size = {9.0f, 0.8f, 0.5f};
    platform::TextRenderer& title = gallery.title_->AddComponent<platform::TextRenderer>();
    title.fontSize = 0.36f;
    title.maxWidth = 8.6f;
    title.weight = platform::FontWeight::Bold;
    title.color = {0.15f, 0.22f, 0.38f, 1.0f};
    title.sortingOrder = 50;
    gallery.pages_.push_back({"Board", [](Gallery& g, SceneObject& page) { g.BuildBoardPage(page); }});
    for (Page& page : MetaPages()) gallery.pages_.push_back(std::move(page));
    gallery.ShowPage(0);
    return gallery;
}

void Gallery::ShowPage(int index) {
    const int count = PageCount();
    page_ = ((index % count) + count) % count;
    Scene& scene = GetScene();
    if (pageObject_ != nullptr) scene.Destroy(*pageObject_);
    cells_.clear();
    pageObject_ = &scene.CreateObject("Page", &Object());
    pages_[static_cast<std::size_t>(page_)].build(*this, *pageObject_);
    title_->GetComponent<platform::TextRenderer>()->text = "< " + std::to_string(page_ + 1) + "/" + std::to_string(count) +
                                                            "  " + pages_[static_cast<std::size_t>(page_)].title + " >";
}

void Gallery::BuildBoardPage(SceneObject& root) {
    Scene& scene = GetScene();
    const platform::Resources& resources = *resources_;
    std::vector<std::string> names;
    for (const std::string& name : GameResources::Names()) {
        if (name != "_Sky/Sky") names.push_back(name);  // the backdrop, not an item
    }
    const int rows = (static_cast<int>(names.size()) + COLUMNS - 1) / COLUMNS;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int column = static_cast<int>(i) % COLUMNS;
        const int row = static_cast<int>(i) / COLUMNS;
        SceneObject& holder = scene.CreateObject(names[i], &root);
        holder.localPosition = {(static_cast<float>(column) - (COLUMNS - 1) / 2.0f) * CELL,
                                ((rows - 1) / 2.0f - static_cast<float>(row)) * CELL, 0.0f};
        platform::BoxCollider& collider = holder.AddComponent<platform::BoxCollider>();
        collider.size = glm::vec3(CELL * 0.95f);
        // A soft plate behind each, so sprites and pale items read on the sky.
        SceneObject& plate = scene.CreateObject("Plate", &root);
        plate.localPosition = holder.localPosition + glm::vec3(0.0f, 0.0f, 1.0f);
        platform::SpriteRenderer& sprite = plate.AddComponent<platform::SpriteRenderer>();
        sprite.color = {1.0f, 1.0f, 1.0f, 0.25f};
        sprite.size = glm::vec2(CELL * 0.9f);
        sprite.sortingOrder = -20;
        SceneObject* item = resources.Instantiate(names[i], scene, &holder);
        if (item != nullptr) {
            item->localScale = glm::vec3(1.1f);
            item->localPosition = {0.0f, 0.12f, 0.0f};
        }
        // The label: the resource's own name, under the item.
        SceneObject& label = scene.CreateObject("Label", &root);
        label.localPosition = holder.localPosition + glm::vec3(0.0f, -CELL * 0.38f, -0.6f);
        platform::TextRenderer& text = label.AddComponent<platform::TextRenderer>();
        text.text = names[i].substr(names[i].rfind('/') + 1);
        text.fontSize = 0.17f;
        text.weight = platform::FontWeight::Bold;  // small captions: thin strokes would break up
        text.maxWidth = CELL * 0.92f;
        text.color = {0.15f, 0.22f, 0.38f, 1.0f};
        cells_.push_back({names[i], SoundFor(names[i]), &holder, item});
    }
}

void Gallery::Update() {
    // Everything turns slowly (a sixth of a turn each way), so the facets catch the light.
    const float t = static_cast<float>(GetTime().runningTime);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].item == nullptr) continue;
        const float phase = t * 0.8f + static_cast<float>(i) * 0.4f;
        const glm::quat spin = glm::angleAxis(0.5f * std::sin(phase), glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(0.25f * std::sin(phase * 0.7f), glm::vec3(1.0f, 0.0f, 0.0f));
        cells_[i].holder->localRotation = spin;
    }

    const platform::Input& input = GetInput();
    if (input.KeyPressedThisFrame(platform::Key::Right)) ShowPage(page_ + 1);
    if (input.KeyPressedThisFrame(platform::Key::Left)) ShowPage(page_ - 1);
    if (!input.PointerPressedThisFrame()) return;
    const platform::Camera* camera = platform::Camera::Main(GetScene());
    if (camera == nullptr) return;
    const platform::Camera::Ray ray = camera->ScreenPointToRay(input.PointerPosition());
    const auto hit = platform::BoxCollider::Raycast(GetScene(), ray.origin, ray.direction, 100.0f);
    if (!hit) return;
    if (&hit->collider->Object() == title_) {
        ShowPage(page_ + 1);
        return;
    }
    for (Cell& cell : cells_) {
        if (cell.holder != &hit->collider->Object()) continue;
        lastSound_ = cell.sound;
        if (audio_ != nullptr) audio_->Play(cell.sound);
        SceneObject* holder = cell.holder;
        if (burst_ != nullptr) {
            burst_->Object().localPosition = holder->localPosition + glm::vec3(0.0f, 0.0f, -1.0f);
            burst_->Emit(24);
        }
        StopRoutine(pop_);
        pop_ = AnimationExtensions::Animate(
            *this, [holder](float s) { holder->localScale = glm::vec3(s); }, 1.35f, 1.0f, 0.35f, 0.0f,
            Easing::Back::Out);
        break;
    }
}

}  // namespace quillmere

// The meta screens' pages: chests and bubbles, the flowers awake and asleep,
// their picker cards, the night garden, the logo and the avatars.
namespace quillmere {
namespace {

// What moves on a page, every frame, by the seconds since the page opened.
class Motion final : public platform::Component {
public:
    std::function<void(float seconds)> step;

protected:
    void Update() override {
        seconds_ += GetTime().frameTime;
        if (step) step(seconds_);
    }

private:
    float seconds_ = 0.0f;
};

void Label(Scene& scene, SceneObject& page, const std::string& text, glm::vec2 at, float size = 0.2f,
           glm::vec4 color = {0.15f, 0.22f, 0.38f, 1.0f}) {
    SceneObject& label = scene.CreateObject("Label", &page);
    label.localPosition = {at.x, at.y, -3.0f};
    platform::TextRenderer& renderer = label.AddComponent<platform::TextRenderer>();
    renderer.text = text;
    renderer.fontSize = size;
    renderer.weight = platform::FontWeight::Bold;
    renderer.maxWidth = 1.9f;
    renderer.color = color;
}

SceneObject* Place(Gallery& gallery, SceneObject& page, const std::string& name, glm::vec3 at, float scale) {
    SceneObject* object = gallery.GetResources().Instantiate(name, page.GetScene(), &page);
    if (object != nullptr) {
        object->localPosition = at;
        object->localScale = glm::vec3(scale);
    }
    return object;
}

std::string Leaf(const std::string& name) { return name.substr(name.rfind('/') + 1); }

float Smooth(float from, float to, float t) {
    const float u = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

// Awake 3 s, closing 2 s, asleep 3 s, opening 2 s.
float SleepCycle(float seconds) {
    const float phase = std::fmod(seconds, 10.0f);
    return Smooth(3.0f, 5.0f, phase) - Smooth(8.0f, 10.0f, phase);
}

void ChestsPage(Gallery& gallery, SceneObject& page) {
    Scene& scene = page.GetScene();
    std::vector<SceneObject*> chests;
    const char* const names[] = {"_Chests/LevelChest", "_Chests/DailyChest", "_Chests/AdChest", "_Chests/GoldenChest"};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 at(i % 2 == 0 ? -2.2f : 2.2f, i < 2 ? 3.9f : 0.6f);
        chests.push_back(Place(gallery, page, names[i], {at.x, at.y, 0.0f}, 1.25f));
        Label(scene, page, Leaf(names[i]), at - glm::vec2(0.0f, 0.45f));
    }
    SceneObject* star = Place(gallery, page, "_Star/Star", {-2.8f, -2.3f, 0.0f}, 1.5f);
    Label(scene, page, "Star", {-2.8f, -3.4f});
    Place(gallery, page, "_Bubbles/TimeBubble", {0.2f, -2.2f, 0.0f}, 1.0f);
    if (SceneObject* bubble = page.Find("TimeBubble")) bubble->Find("Text")->GetComponent<platform::TextRenderer>()->text = "12min 34s";
    Label(scene, page, "TimeBubble", {0.2f, -3.4f});
    Place(gallery, page, "_Bubbles/NewBubble", {2.9f, -2.1f, 0.0f}, 1.0f);
    Label(scene, page, "NewBubble", {2.9f, -3.4f});
    // The effects play over a dark panel, as on the chest and flower screens.
    SceneObject& panel = scene.CreateObject("Panel", &page);
    panel.localPosition = {0.0f, -6.5f, 2.0f};
    platform::SpriteRenderer& dark = panel.AddComponent<platform::SpriteRenderer>();
    dark.color = {0.12f, 0.14f, 0.3f, 0.9f};
    dark.size = {8.6f, 2.9f};
    dark.sortingOrder = -20;
    std::vector<platform::ParticleSystem*> effects;
    const char* const effectNames[] = {"_Effects/Burst", "_Effects/Spawn", "_Effects/FlowerToBeUnlocked"};
    for (int i = 0; i < 3; ++i) {
        const float x = -2.8f + 2.8f * static_cast<float>(i);
        SceneObject* effect = Place(gallery, page, effectNames[i], {x, -6.2f, -1.0f}, 1.0f);
        effects.push_back(effect != nullptr ? effect->GetComponent<platform::ParticleSystem>() : nullptr);
        if (effects.back() != nullptr && i > 0) {
            effects.back()->loop = true;
            effects.back()->Play();
        }
        Label(scene, page, Leaf(effectNames[i]), {x, -7.6f}, 0.17f, glm::vec4(1.0f));
    }
    Motion& motion = page.AddComponent<Motion>();
    motion.step = [chests, star, effects](float t) {
        for (std::size_t i = 0; i < chests.size(); ++i) {
            if (chests[i] == nullptr) continue;
            const float k = static_cast<float>(i);
            // Tipped towards the viewer to show the lid, turning a little.
            chests[i]->localRotation = glm::angleAxis(-0.3f + 0.25f * std::sin(0.7f * t + k), glm::vec3(0.0f, 1.0f, 0.0f)) *
                                       glm::angleAxis(-0.3f, glm::vec3(1.0f, 0.0f, 0.0f));
            // The lid swings as the chest screen swings it: from −90° (shut) to +30°.
            const float u = std::fmod(0.35f * t + 0.25f * k, 1.0f);
            const float open = Smooth(0.15f, 0.4f, u) - Smooth(0.65f, 0.9f, u);
            if (SceneObject* top = chests[i]->Find("Top")) {
                top->localRotation = glm::angleAxis(glm::radians(-90.0f + 120.0f * open), glm::vec3(1.0f, 0.0f, 0.0f));
            }
        }
        if (star != nullptr) star->localRotation = glm::angleAxis(t * 1.2f, glm::vec3(0.0f, 1.0f, 0.0f));
        if (effects[0] != nullptr && !effects[0]->IsAlive()) effects[0]->Play();
    };
}

void FlowersPage(Gallery& gallery, SceneObject& page, int firstFamily) {
    Scene& scene = page.GetScene();
    std::vector<SceneObject*> flowers;
    const std::vector<Flower>& catalogue = Flowers::flowers();
    for (int row = 0; row < 5; ++row) {
        for (int level = 0; level < 5; ++level) {
            const Flower& flower = catalogue[static_cast<std::size_t>((firstFamily + row) * 5 + level)];
            const glm::vec2 at((static_cast<float>(level) - 2.0f) * 1.8f, 4.6f - 2.95f * static_cast<float>(row));
            flowers.push_back(Place(gallery, page, flower.resource, {at.x, at.y, 0.0f}, 1.0f));
            Label(scene, page, Leaf(flower.resource), at - glm::vec2(0.0f, 0.3f), 0.18f);
        }
    }
    Motion& motion = page.AddComponent<Motion>();
    motion.step = [flowers](float t) {
        const float sleep = SleepCycle(t);
        for (std::size_t i = 0; i < flowers.size(); ++i) {
            if (flowers[i] == nullptr) continue;
            flowers[i]->localRotation = glm::angleAxis(0.35f * std::sin(0.5f * t + 0.7f * static_cast<float>(i)), glm::vec3(0.0f, 1.0f, 0.0f));
            flowers[i]->GetComponent<platform::MeshRenderer>()->SetBlendShapeWeight(0, sleep);
        }
    };
}

void CardsPage(Gallery& gallery, SceneObject& page) {
    Scene& scene = page.GetScene();
    const std::vector<Flower>& catalogue = Flowers::flowers();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const glm::vec3 at((static_cast<float>(i % 5) - 2.0f) * 1.75f, 6.3f - 1.5f * static_cast<float>(i / 5), 0.0f);
        SceneObject& card = scene.CreateObject(Leaf(catalogue[i].render), &page);
        card.localPosition = at;
        platform::SpriteRenderer& plate = card.AddComponent<platform::SpriteRenderer>();
        plate.color = {1.0f, 1.0f, 1.0f, 0.7f};
        plate.size = {1.45f, 1.45f};
        SceneObject& picture = scene.CreateObject("Middle", &card);
        picture.localPosition = {0.0f, 0.0f, -0.1f};
        platform::SpriteRenderer& sprite = picture.AddComponent<platform::SpriteRenderer>();
        sprite.sprite = gallery.GetResources().Sprite(catalogue[i].render);
        sprite.size = {1.4f, 1.4f};
        sprite.sortingOrder = 1;
    }
}

void NightPage(Gallery& gallery, SceneObject& page) {
    Place(gallery, page, "_NightSky/NightSky", {0.0f, 0.0f, 40.0f}, 1.0f);
    const char* const garden[] = {"_Flowers/Rose3", "_Flowers/Daisy5", "_Flowers/SunFlower4", "_Flowers/Tulip2", "_Flowers/Lily5"};
    for (int i = 0; i < 5; ++i) {
        if (SceneObject* flower = Place(gallery, page, garden[i], {-3.6f + 1.8f * static_cast<float>(i), -6.8f, 0.0f}, 1.4f)) {
            flower->GetComponent<platform::MeshRenderer>()->SetBlendShapeWeight(0, 1.0f);
        }
    }
    if (SceneObject* bubble = Place(gallery, page, "_Bubbles/TimeBubble", {-3.0f, -3.6f, -1.0f}, 1.0f)) {
        bubble->Find("Text")->GetComponent<platform::TextRenderer>()->text = "29min 59s";
    }
    std::vector<SceneObject*> zs;
    for (int i = 0; i < 3; ++i) zs.push_back(Place(gallery, page, "_Effects/SleepZ", {0.0f, 0.0f, -1.0f}, 0.3f));
    Motion& motion = page.AddComponent<Motion>();
    motion.step = [zs](float t) {
        // Sleep symbols rising from the flowers, one after another.
        for (std::size_t i = 0; i < zs.size(); ++i) {
            if (zs[i] == nullptr) continue;
            const float u = std::fmod(0.3f * t + 0.33f * static_cast<float>(i), 1.0f);
            const float x = -1.8f + 1.8f * static_cast<float>(i);
            zs[i]->localPosition = {x + 0.25f * std::sin(6.0f * u), -5.0f + 2.0f * u, -1.0f};
            zs[i]->localScale = glm::vec3(0.2f + 0.2f * u);
        }
    };
}

void LogoPage(Gallery& gallery, SceneObject& page) {
    Scene& scene = page.GetScene();
    SceneObject* logo = Place(gallery, page, "_Logo/Logo", {0.0f, 4.9f, 0.0f}, 1.35f);
    const auto& avatars = Avatars::avatars();
    for (std::size_t i = 0; i < avatars.size(); ++i) {
        const glm::vec2 at((static_cast<float>(i % 5) - 2.0f) * 1.75f, i < 5 ? 1.0f : -1.6f);
        SceneObject& avatar = scene.CreateObject(Leaf(avatars[i]), &page);
        avatar.localPosition = {at.x, at.y, 0.0f};
        platform::SpriteRenderer& sprite = avatar.AddComponent<platform::SpriteRenderer>();
        sprite.sprite = gallery.GetResources().Sprite(avatars[i]);
        sprite.size = {1.55f, 1.55f};
        Label(scene, page, std::to_string(i + 1), at - glm::vec2(0.0f, 0.95f));
    }
    if (logo == nullptr) return;
    struct Rest {
        SceneObject* letter;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Rest> letters;
    for (SceneObject* letter : logo->Children()) letters.push_back({letter, letter->localPosition, letter->localRotation});
    Motion& motion = page.AddComponent<Motion>();
    motion.step = [letters](float t) {
        // As the logo's tap does it: the letters one after the other, in turn a hop, a spin and a swell.
        const int kind = static_cast<int>(t / 2.5f) % 3;
        const float since = std::fmod(t, 2.5f);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const float u = std::clamp((since - 0.08f * static_cast<float>(i)) / 0.4f, 0.0f, 1.0f);
            const float jump = std::sin(3.14159265f * u);
            const Rest& rest = letters[i];
            rest.letter->localPosition = rest.position + glm::vec3(0.0f, kind == 0 ? 0.4f * jump : 0.0f, 0.0f);
            rest.letter->localRotation = rest.rotation * glm::angleAxis(kind == 1 ? 6.2831853f * u : 0.0f, glm::vec3(0.0f, 1.0f, 0.0f));
            rest.letter->localScale = glm::vec3(kind == 2 ? 1.0f + 0.5f * jump : 1.0f);
        }
    };
}

std::vector<Gallery::Page> MetaPages() {
    return {
        {"Chests, star, bubbles, effects", ChestsPage},
        {"Flowers: daisy to tulip", [](Gallery& g, SceneObject& page) { FlowersPage(g, page, 0); }},
        {"Flowers: sunflower to dahlia", [](Gallery& g, SceneObject& page) { FlowersPage(g, page, 5); }},
        {"Flower cards", CardsPage},
        {"Night garden", NightPage},
        {"Logo and avatars", LogoPage},
    };
}

}  // namespace
}  // namespace quillmere
