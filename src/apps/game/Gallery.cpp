#include "apps/game/Gallery.h"

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Scene.h"
#include "resources/GameResources.h"

namespace quillmere {
namespace {

using platform::SceneObject;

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
    SceneObject& burst = scene.CreateObject("Burst", &root);
    gallery.burst_ = &burst.AddComponent<platform::ParticleSystem>();
    gallery.burst_->startColor = {1.0f, 0.95f, 0.6f, 1.0f};
    gallery.burst_->endColor = {1.0f, 0.6f, 0.9f, 0.0f};
    gallery.burst_->startSize = 0.16f;
    gallery.burst_->gravity = {0.0f, -2.0f, 0.0f};
    gallery.burst_->sprite = resources.Sprite("CoinIcon");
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
        gallery.cells_.push_back({names[i], SoundFor(names[i]), &holder, item});
    }
    return gallery;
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
    if (!input.PointerPressedThisFrame()) return;
    const platform::Camera* camera = platform::Camera::Main(GetScene());
    if (camera == nullptr) return;
    const platform::Camera::Ray ray = camera->ScreenPointToRay(input.PointerPosition());
    const auto hit = platform::BoxCollider::Raycast(GetScene(), ray.origin, ray.direction, 100.0f);
    if (!hit) return;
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
