#pragma once

// The whole game scene, headless, with the real views and resources and a
// saved game in a fresh folder: the shop and the house advert are driven
// through their buttons and the frame loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Dialog.h"
#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "progress/GameData.h"
#include "progress/Stats.h"
#include "resources/GameResources.h"
#include "views/GameScene.h"
#include "views/GameViews.h"

namespace quillmere::views::test {

// A store that sells at fixed prices and lets the test answer each purchase.
class ScriptedStore final : public InAppPurchases {
public:
    bool initialized = true;
    std::vector<InAppPurchase> purchases;
    std::function<void(bool)> onDone;  // of the purchase under way

    void Initialize() override {}
    bool IsInitialized() const override { return initialized; }
    std::string GetLocalizedPrice(InAppPurchase iap) const override {
        return initialized && GetInAppPurchase(iap) != nullptr ? "\u20ac" + std::to_string(static_cast<int>(iap) + 1) + ".99"
                                                               : FALLBACK_PRICE;
    }
    void Purchase(InAppPurchase iap, std::function<void(bool)> done) override {
        purchases.push_back(iap);
        onDone = std::move(done);
    }
};

class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quillmere-shop-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        SettingsStore::SetShared(std::make_unique<SettingsStore>(folder_));
        Stats::ReloadAnalyticsEvents();
        // The flights' random lengths are the same at every run.
        Random::Shared().InitState(1);
        GameResources::RegisterAll(resources_);
        services.views = GameViews();
    }
    void TearDown() override {
        loop_.GetScene().Clear();
        Stats::ReloadAnalyticsEvents();
        SettingsStore::SetShared(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // Starts the game (after `prepare` changed the stored saved game) and runs its first frame.
    Game& Start(const std::function<void(GameData&)>& prepare = {}) {
        if (prepare) {
            GameData data = GameData::LoadSavedData();
            prepare(data);
            data.Save();
        }
        services.loop = &loop_;
        services.resources = &resources_;
        loop_.SetSetup([this](platform::Scene& scene) { game = &GameScene::Build(scene, services); });
        loop_.RunFrame();
        return *game;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop_.RunFrame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    platform::Scene& scene() { return loop_.GetScene(); }
    platform::SceneObject* Find(std::string_view name) { return FindIn(scene().Roots(), name); }
    template <class T>
    T* Get(std::string_view name) {
        platform::SceneObject* found = Find(name);
        return found != nullptr ? found->GetComponent<T>() : nullptr;
    }
    std::string TextOf(std::string_view name) {
        auto* text = Get<platform::UiText>(name);
        return text != nullptr ? text->text : "<no " + std::string(name) + ">";
    }
    // Clicks the active button of that name; false when there is none.
    bool Click(std::string_view name) {
        platform::SceneObject* found = Find(name);
        auto* button = found != nullptr ? found->GetComponent<platform::Button>() : nullptr;
        if (button == nullptr) return false;
        button->Click();
        return true;
    }
    std::string Toast() {
        return game->dialog != nullptr && game->dialog->displayMessageText != nullptr &&
                       game->dialog->displayMessageView->ActiveInHierarchy()
                   ? game->dialog->displayMessageText->text
                   : std::string();
    }
    GameData Stored() { return GameData::LoadSavedData(); }

    GameServices services;  // set makers before Start
    Game* game = nullptr;

private:
    // The first active object of that name, depth first.
    static platform::SceneObject* FindIn(const std::vector<platform::SceneObject*>& objects, std::string_view name) {
        for (platform::SceneObject* object : objects) {
            if (!object->ActiveInHierarchy()) continue;
            if (object->Name() == name) return object;
            if (platform::SceneObject* found = FindIn(object->Children(), name)) return found;
        }
        return nullptr;
    }

    std::filesystem::path folder_;
    platform::HeadlessBackend backend_;
    platform::FrameLoop loop_{backend_};
    platform::Resources resources_;
};

}  // namespace quillmere::views::test
