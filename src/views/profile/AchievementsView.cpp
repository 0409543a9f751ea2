#include "views/profile/AchievementsView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/Achievement.h"
#include "progress/Achievements.h"
#include "progress/GameData.h"
#include "views/widgets/InterfacePoint.h"
#include "views/widgets/ModelBounds.h"

namespace quillmere {

using platform::RectTransform;
using platform::SceneObject;

namespace {

constexpr const char* RESOURCE = "_Views/Achievements";

// A part of a row, shown or hidden (a row hides parts as its tier moves on).
SceneObject* Part(SceneObject& row, std::string_view name) { return row.FindRecursive(name); }

// Null both when the part is missing and when it lacks the component, so callers test the result
// once.
template <class T>
T* PartOf(SceneObject& row, std::string_view name) {
    SceneObject* found = Part(row, name);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

void Show(SceneObject& row, std::string_view name, bool shown) {
    if (SceneObject* found = Part(row, name)) found->SetActive(shown);
}

// Centred on its place and fitted to it by the box around its meshes.
void MeasureModel(SceneObject& model, AchievementsView::Item& item) {
    const ModelBounds bounds = ModelBounds::Of(model);
    if (bounds.empty) return;  // no mesh: as made
    item.modelCentre = bounds.Centre();
    const glm::vec3 half = bounds.Size() * 0.5f;
    // Turning about its height, it is as wide as its widest diagonal.
    const float width = 2.0f * std::sqrt(half.x * half.x + half.z * half.z);
    item.modelSize = std::max({2.0f * half.y, width, 1e-4f});
}

int Rank(AchievementsView::RowState state) {
    switch (state) {
    case AchievementsView::RowState::Claimable:
        return 0;
    case AchievementsView::RowState::InProgress:
        return 1;
    case AchievementsView::RowState::Completed:
        return 2;
    }
    return 1;
}

}  // namespace

// A finished achievement is settled before its current tier is looked at. A tier without an
// isCompleted function counts as in progress.
AchievementsView::RowState AchievementsView::StateOf(const Achievement& achievement, const GameData& data) {
    if (achievement.AllCompleted(data)) return RowState::Completed;
    const ToAchieve& tier = achievement.GetAchievement(data);
    return tier.isCompleted && tier.isCompleted(data) ? RowState::Claimable : RowState::InProgress;
}

std::vector<const Achievement*> AchievementsView::Sorted(const Achievements& achievements, const GameData& data) {
    std::vector<const Achievement*> sorted;
    for (const Achievement& achievement : achievements.achievements()) sorted.push_back(&achievement);
    std::stable_sort(sorted.begin(), sorted.end(), [&data](const Achievement* a, const Achievement* b) {
        const int rankA = Rank(StateOf(*a, data));
        const int rankB = Rank(StateOf(*b, data));
        return rankA != rankB ? rankA < rankB : a->order < b->order;
    });
    return sorted;
}

void AchievementsView::Create() {
    safeArea = FindRecursive<RectTransform>("SafeArea");
    content = FindRecursive<RectTransform>("Content");
    list_ = content != nullptr && content->Object().Parent() != nullptr
                ? content->Object().Parent()->GetComponent<RectTransform>()
                : nullptr;
    // The title is the header's: the rows have titles of their own.
    if (SceneObject* header = FindRecursive("Header")) {
        if (SceneObject* title = FindRecursive(*header, "Title"))
            achievementsTitle = title->GetComponent<platform::UiText>();
    }
    close = FindRecursive<platform::Button>("Close");
    rows.Find(*this, RESOURCE, "Achievement");
    if (close != nullptr) {
        close->AddListener([this]() {
            game->UpdateViews();
            game->views->PopToPrevious(true);
        });
    }
}

float AchievementsView::SlideDistance() const {
    const auto* own = Object().GetComponent<RectTransform>();
    return own != nullptr ? own->LocalRect().size.y : 1920.0f;
}

void AchievementsView::Visible(bool visible, bool animate) {
    StopRoutine(slide_);
    RectTransform* sliding = safeArea;
    auto slide = [sliding](float y) {
        if (sliding != nullptr) sliding->anchoredPosition.y = y;
    };
    if (visible) {
        Object().SetActive(true);
        game->UpdateViews();
        slide(0.0f);
        rows.ScrollToTop();
        BuildRows();
        if (!animate) return;
        slide_ = AnimationExtensions::Animate(*this, slide, -SlideDistance(), 0.0f, 0.4f, 0.0f, Easing::Circular::Out);
        game->Play(AudioEvents::ACHIEVEMENTS_SHOW);
        return;
    }
    if (!animate || !Object().ActiveInHierarchy()) {
        Object().SetActive(false);
        ClearRows();
        return;
    }
    game->Play(AudioEvents::ACHIEVEMENTS_HIDE);
    slide_ =
        AnimationExtensions::Animate(*this, slide, 0.0f, -SlideDistance(), 0.25f, 0.0f, Easing::Circular::In, [this]() {
            Object().SetActive(false);
            ClearRows();
        });
}

void AchievementsView::BuildRows() {
    ClearRows();
    for (const Achievement* achievement : Sorted(game->achievements, game->data)) {
        SceneObject* row = rows.Add();
        if (row == nullptr) return;
        Item item;
        item.achievement = achievement;
        item.row = row;
        item.itemPosition = PartOf<RectTransform>(*row, "ItemPosition");
        item.claim = PartOf<platform::Button>(*row, "ClaimButton");
        if (SceneObject* model = game->InstantiateResource(achievement->resource)) {
            item.model = model;
            item.modelRotation = model->localRotation;
            MeasureModel(*model, item);
            model->SetActive(false);  // placed and shown by the first Update
        }
        items.push_back(item);
    }
    for (Item& item : items) Fill(item);
}

void AchievementsView::ClearRows() {
    // The models are destroyed here one by one, while the items that point to them still exist.
    for (const Item& item : items) {
        if (item.model != nullptr) GetScene().Destroy(*item.model);
    }
    items.clear();
    rows.Clear();
}

void AchievementsView::Fill(Item& item) {
    SceneObject& row = *item.row;
    const GameData& data = game->data;
    const ToAchieve& tier = item.achievement->GetAchievement(data);
    if (auto* title = PartOf<platform::UiText>(row, "Title")) title->text = tier.text;
    if (auto* reward = PartOf<platform::UiText>(row, "Reward")) reward->text = std::to_string(tier.reward);
    platform::Button* claim = item.claim;
    if (claim != nullptr) claim->RemoveAllListeners();
    switch (StateOf(*item.achievement, data)) {
    case RowState::Completed:
        Show(row, "ProgressBar", false);
        Show(row, "ClaimButton", false);
        Show(row, "Reward", false);
        break;
    case RowState::Claimable:
        Show(row, "ProgressBar", false);
        Show(row, "Completed", false);
        if (claim != nullptr) {
            Item* claimed = &item;
            claim->AddListener([this, claimed]() { Claim(*claimed); });
        }
        break;
    case RowState::InProgress: {
        Show(row, "ClaimButton", false);
        Show(row, "Completed", false);
        if (auto* text = PartOf<platform::UiText>(row, "ProgressBarText")) {
            text->text = tier.progressbar ? tier.progressbar(data) : std::string();
        }
        if (SceneObject* background = Part(row, "ProgresssBarBackground")) {
            if (SceneObject* bar = background->FindRecursive("ProgressBarHighlight")) {
                const float done = tier.percentage ? tier.percentage(data) : 0.0f;
                bar->localScale.x = std::clamp(done, 0.0f, 1.0f);
            }
        }
        break;
    }
    }
}

void AchievementsView::Claim(Item& item) {
    SceneObject& row = *item.row;
    platform::Button* claim = item.claim;
    if (claim == nullptr) return;
    claim->RemoveAllListeners();
    const ToAchieve& tier = item.achievement->GetAchievement(game->data);
    game->progress.ClaimAchievement(tier);
    if (auto* from = claim->Object().GetComponent<RectTransform>()) {
        game->AnimateCoinsCollected(tier.reward, InterfacePoint::World(*from, MODEL_DEPTH));
    }
    game->Play(AudioEvents::ACHIEVEMENT_CLAIM);
    SceneObject* pop = &row;
    AnimationExtensions::Animate(
        *this, [pop](float s) { pop->localScale = glm::vec3(s); }, 1.1f, 1.0f, 0.15f, 0.0f, Easing::Circular::In);
    for (const char* part : {"ProgressBar", "ClaimButton", "Reward", "Completed"}) Show(row, part, true);
    Fill(item);
}

void AchievementsView::LateUpdate() {
    // Late in the frame, after the tweens that slide the list in and the scrolling: the models keep to their rows.
    if (list_ == nullptr) return;
    const platform::Rect shown = list_->ScreenRect();
    // World models draw over the whole interface: only while this list is on
    // top, and only for rows inside the list's window.
    const bool onTop = game->views != nullptr && game->views->IsCurrent(View::Achievements);
    const float turned = TURN_SPEED * GetTime().frameTime;
    const platform::Camera* camera = platform::Camera::Main(GetScene());
    for (Item& item : items) {
        const RectTransform* place = item.itemPosition;
        if (item.model == nullptr || place == nullptr) continue;
        // The part of the model's place inside the window: a row half scrolled
        // out keeps its model in what shows of it, as large as fits there, so
        // the model never hangs out over the window's edge.
        const platform::Rect at = place->ScreenRect();
        const float low = std::max(at.min.y, shown.min.y);
        const float high = std::min(at.Max().y, shown.Max().y);
        const bool across = at.Center().x > shown.min.x && at.Center().x < shown.Max().x;
        const float full = place->sizeDelta.y * MODEL_FILL;  // canvas units
        const float points = at.size.y > 0.0f ? place->LocalRect().size.y / at.size.y : 0.0f;  // canvas units a point
        const float fits = std::min(full, (high - low) * points);
        // Below a tenth of its size a model is a speck: it goes with its row.
        const bool inside = across && camera != nullptr && fits > full * 0.1f;
        item.model->SetActive(onTop && inside);
        if (!item.model->ActiveSelf()) continue;
        item.turn = std::fmod(item.turn + turned, 360.0f);
        // Models of every size fill their place alike, turning about their own middle.
        const float scale = InterfacePoint::WorldSize(*place, fits) / item.modelSize;
        const glm::quat rotation =
            glm::angleAxis(glm::radians(item.turn), glm::vec3(0.0f, 1.0f, 0.0f)) * item.modelRotation;
        // Against the edge it stands in the middle of what shows of its place.
        const float middle = std::clamp(at.Center().y, low + fits * 0.5f / points, high - fits * 0.5f / points);
        const glm::vec3 centre = camera->ScreenToWorldPoint({at.Center().x, middle}) + camera->Forward() * MODEL_DEPTH;
        item.model->localScale = glm::vec3(scale);
        item.model->localRotation = rotation;
        item.model->SetPosition(centre - rotation * (item.modelCentre * scale));
    }
}

}  // namespace quillmere
