/*
 * Fills a scene with one fixed picture of the game: a camera, a sky, a board of tiles with items
 * on it, and a top bar with a score and coins. Build does it in a single pass and keeps no state,
 * so what it makes lives on in the scene alone. The board's pieces hang under one Board object and
 * the bar's under a Canvas. A sky, plate, tile, glow or item that cannot be instantiated is
 * skipped and the rest is still built.
 */
#include "apps/game/BoardScene.h"

#include <string>

#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "resources/GameResources.h"

namespace quillmere {

void BoardScene::Build(platform::Scene& scene, const platform::Resources& resources, int width, int height) {
    platform::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.localPosition = {0.0f, 0.0f, -10.0f};
    platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
    camera.orthographicSize = 8.0f;

    if (platform::SceneObject* sky = resources.Instantiate("_Sky/Sky", scene)) {
        sky->localPosition = {0.0f, 0.0f, 50.0f};
        sky->localScale = {10.0f, 16.5f, 1.0f};
    }
    platform::SceneObject& board = scene.CreateObject("Board");
    // The longer side spans 8.4 units, so a 9 × 9 board and a 6 × 9 one both get tiles of about
    // 0.93. The larger of the two sizes must be above zero, as it is the divisor.
    const float tile = 8.4f / static_cast<float>(std::max(width, height));
    if (platform::SceneObject* plate = resources.Instantiate("_Tile/TileBackground", scene, &board)) {
        plate->localPosition = {0.0f, 0.0f, 1.0f};
        if (auto* sprite = plate->GetComponent<platform::SpriteRenderer>()) {
            sprite->size = {tile * static_cast<float>(width) + 0.3f, tile * static_cast<float>(height) + 0.3f};
        }
    }
    const char* const items[] = {"_Gems/1_crystal", "_Gems/2_tri", "_Gems/3_quad", "_Gems/4_penta",
                                 "_Gems/5_gem",     "_Gems/6_hex", "_Gems/0_coin", "_Stone/Stone",
                                 "_Ice/Ice",        "_Bomb/Bomb",  "_Lock/Lock",   "_Turtle/Turtle"};
    Random random(20240601);  // the same board every run
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Centres the grid on the board's origin with row 0 at the top: on 9 × 9, cell (0, 0)
            // lands at about (-3.73, 3.73).
            const glm::vec3 at((static_cast<float>(x) - static_cast<float>(width - 1) / 2.0f) * tile,
                               (static_cast<float>(height - 1) / 2.0f - static_cast<float>(y)) * tile, 0.0f);
            if (platform::SceneObject* square = resources.Instantiate("_Tile/Tile", scene, &board)) {
                square->localPosition = at + glm::vec3(0.0f, -0.05f, 0.5f);
                if (auto* sprite = square->GetComponent<platform::SpriteRenderer>())
                    sprite->size = glm::vec2(tile * 0.925f);
            }
            // Each cell draws once, before the test for empty, so a given board size gives the
            // same sequence. Another draw in this loop would change the cells after it.
            const int pick = random.Range(0, 16);
            if (pick >= 12) continue;  // a quarter of the cells stay empty
            platform::SceneObject& holder = scene.CreateObject(items[pick], &board);
            holder.localPosition = at;
            // The holder carries the tile size, so the item and the glow under it are placed and
            // scaled in units of one cell.
            holder.localScale = glm::vec3(tile);
            // Only the first six entries are gems; the coin at index 6 and the obstacles after it
            // get no glow.
            if (pick < 6) {
                if (platform::SceneObject* glow = resources.Instantiate("_Tile/TileGlow", scene, &holder)) {
                    glow->localPosition = {0.0f, -0.01f, 0.2f};
                    glow->localScale = glm::vec3(0.5f);
                }
            }
            resources.Instantiate(items[pick], scene, &holder);
        }
    }

    // The top bar: a plate with the score and the coins (an inline coin sprite).
    platform::SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<platform::Canvas>();
    platform::SceneObject& bar = scene.CreateObject("TopBar", &canvasObject);
    platform::RectTransform& barRect = bar.AddComponent<platform::RectTransform>();
    // Anchored to both top corners, so the width follows the canvas: -80 leaves 40 units free at
    // each side.
    barRect.anchorMin = {0.0f, 1.0f};
    barRect.anchorMax = {1.0f, 1.0f};
    barRect.pivot = {0.5f, 1.0f};
    barRect.anchoredPosition = {0.0f, -60.0f};
    barRect.sizeDelta = {-80.0f, 200.0f};
    bar.AddComponent<platform::UiImage>().color = {1.0f, 1.0f, 1.0f, 0.85f};
    auto label = [&](const char* name, glm::vec2 anchor, const std::string& text) {
        platform::SceneObject& object = scene.CreateObject(name, &bar);
        platform::RectTransform& rect = object.AddComponent<platform::RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.sizeDelta = {420.0f, 120.0f};
        platform::UiText& ui = object.AddComponent<platform::UiText>();
        ui.text = text;
        ui.fontSize = 64.0f;
        ui.weight = platform::FontWeight::Bold;  // big numbers
        ui.color = {0.15f, 0.22f, 0.38f, 1.0f};
        return &ui;
    };
    label("Score", {0.27f, 0.5f}, "Score 1280");
    // The tag's number is an index into the text's own spriteSheet, so the coin icon must be its
    // first entry.
    platform::UiText* coins = label("Coins", {0.75f, 0.5f}, "<sprite=0> 250");
    coins->spriteSheet.push_back(GameResources::CoinIcon());
}

}  // namespace quillmere
