#include "views/GameScene.h"

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "animation/SafeArea.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "views/MusicDirector.h"
#include "views/effects/AnimatePurchase.h"

namespace quillmere {

Game& GameScene::Build(platform::Scene& scene, GameServices services) {
    platform::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.localPosition = {0.0f, 4.75f, -20.0f};
    cameraObject.localRotation = glm::angleAxis(glm::radians(3.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    camera.backgroundColor = {0.56f, 0.8f, 0.97f, 1.0f};
    // The sky travels with the camera, far behind everything.
    if (services.resources != nullptr) {
        if (platform::SceneObject* sky = services.resources->Instantiate("_Sky/Sky", scene, &cameraObject)) {
            sky->localPosition = {0.0f, 0.0f, 80.0f};
            if (auto* sprite = sky->GetComponent<platform::SpriteRenderer>()) sprite->size = {40.0f, 40.0f};
        }
    }

    platform::SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<platform::Canvas>().planeDistance = CANVAS_PLANE_DISTANCE;
    if (platform::SceneObject* ui = services.layouts->Instantiate("_Scenes/Game", scene, &canvasObject)) {
        // The layout's root is a plain holder: its children belong to the canvas itself.
        const std::vector<platform::SceneObject*> children = ui->Children();
        for (platform::SceneObject* child : children) child->SetParent(&canvasObject, false);
        scene.Destroy(*ui);
    }

    // The safe area's panel follows the screen's notches and corners.
    if (platform::SceneObject* safeArea = canvasObject.Find("SafeArea")) safeArea->AddComponent<SafeArea>();

    scene.CreateObject("Logo");
    // A purchase's shower of coins is a screen effect, on the controller's object.
    if (!services.animatePurchase) {
        services.animatePurchase = [](Game& game, int coins, int boosters, std::function<void()> onComplete) {
            game.Object().AddComponent<AnimatePurchase>().Animate(coins, boosters, std::move(onComplete));
        };
    }
    Game& game = Game::Create(scene.CreateObject("Game"), std::move(services));
    game.Object().AddComponent<MusicDirector>().game = &game;
    return game;
}

}  // namespace quillmere
