#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "audio/AudioCatalogue.h"
#include "board/Level.h"
#include "board/LevelData.h"
#include "game/Game.h"
#include "platform/app/Application.h"
#include "progress/GameData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/AnalyticsService.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextAssets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Layout.h"
#include "resources/GameResources.h"
#include "views/GameScene.h"
#include "views/GameViews.h"
#include "views/widgets/WidgetKinds.h"

// The whole game's frames: a level scene drawn through swipes, the start-up to
// the first frame, the slowest frame of a long play, and memory over it.
// The software renderer's threads follow LP_NUM_THREADS (run with 2 for a
// two-core machine).

namespace quillmere {
namespace {

// The process's resident memory now (VmRSS) or at its peak (VmHWM), in MB.
double Megabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
    }
    return 0.0;
}

// The saved game of a player at level 20 with a garden (two kinds of flowers
// owned, all five awake), read from the journeys' fixtures; empty when missing.
std::string GardenSave() {
    std::ifstream in(std::string(QUILLMERE_E2E_DIR) + "/garden-score.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unit of the scenes' cost: one full-screen picture blended over the
// cleared screen, drawn by the same renderer into the same window.
class ReferenceLayer {
public:
    ReferenceLayer() {
        platform::SceneObject& camera = scene_.CreateObject("Main Camera");
        camera.localPosition = {0.0f, 0.0f, -10.0f};
        camera.AddComponent<platform::Camera>().orthographicSize = 5.0f;
        auto picture = std::make_shared<platform::Image>();
        picture->width = picture->height = 256;
        picture->rgba.resize(256 * 256 * 4);
        for (std::size_t i = 0; i < picture->rgba.size(); i += 4) {
            picture->rgba[i] = static_cast<std::uint8_t>(i / 4 % 256);
            picture->rgba[i + 1] = static_cast<std::uint8_t>(i / 1024 % 256);
            picture->rgba[i + 2] = 160;
            picture->rgba[i + 3] = 200;
        }
        platform::SpriteRenderer& sprite = scene_.CreateObject("Layer").AddComponent<platform::SpriteRenderer>();
        sprite.sprite = picture;
        sprite.size = {12.0f, 10.0f};  // wider than any portrait screen
    }
    // One frame of it, in milliseconds.
    double TimedFrame(platform::Backend& backend) {
        const auto start = std::chrono::steady_clock::now();
        backend.Render(scene_);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    platform::Scene scene_;
};

// One game in a fresh data folder, drawn offscreen or not drawn at all.
class GameRun {
public:
    explicit GameRun(bool drawn, glm::ivec2 size = {540, 960}, const std::string& save = {}) {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quillmere-bench-" + std::to_string(getpid()) + "-" + std::to_string(++runs_));
        std::filesystem::remove_all(folder_);
        store_ = std::make_unique<SettingsStore>(folder_);
        if (!save.empty()) store_->SetString(GameData::SAVED_GAME_KEY, save);
        Random::Shared().InitState(1);
        if (drawn) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            platform::SdlBackend::Options options;
            options.width = size.x;
            options.height = size.y;
            options.hidden = true;
            options.fixedFrameTime = 1.0f / 60.0f;
            auto window = platform::SdlBackend::Create(options);
            window_ = window.get();
            backend_ = std::move(window);
        } else {
            backend_ = std::make_unique<platform::HeadlessBackend>(1.0f / 60.0f, glm::vec2(540.0f, 960.0f));
        }
        if (!backend_) return;
        GameResources::RegisterAll(resources_);
        audio_ = AudioCatalogue::Create();
        loop_ = std::make_unique<platform::FrameLoop>(*backend_);
        loop_->SetSetup([this](platform::Scene& scene) {
            GameServices services;
            services.loop = loop_.get();
            services.resources = &resources_;
            services.layouts = &layouts_;
            services.assets = &textAssets_;
            services.levels = &levels_;
            services.application = &application_;
            services.audioData = &audio_;
            services.settings = store_.get();
            services.analytics = &analytics_;
            services.views = GameViews();
            game_ = &GameScene::Build(scene, std::move(services));
        });
    }
    ~GameRun() {
        if (loop_) loop_->GetScene().Clear();
        loop_.reset();
        backend_.reset();
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    bool Ready() const { return loop_ != nullptr; }
    platform::Backend& backend() { return *backend_; }
    // With QUILLMERE_BENCH_PICTURES=DIR the next frame is kept there as NAME.png.
    void Picture(const std::string& name) {
        const char* dir = std::getenv("QUILLMERE_BENCH_PICTURES");
        if (window_ == nullptr || dir == nullptr || *dir == '\0') return;
        std::string file = name;
        std::replace(file.begin(), file.end(), '/', '_');
        window_->RequestCapture(std::string(dir) + "/" + file + ".png");
        loop_->RunFrame();
    }
    Game& game() { return *game_; }
    const LevelData& levels() const { return levels_; }
    platform::FrameLoop& loop() { return *loop_; }

    // A frame, and its length in milliseconds.
    double TimedFrame() {
        const auto start = std::chrono::steady_clock::now();
        loop_->RunFrame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // The move the hint would make (any move when it sees none), then the
    // frames its animation takes; a level that ends is left for the next.
    void Swipe(std::vector<double>* frames) {
        const Level& level = game_->currentLevel();
        if (level.AllGoalsCompleted() || level.Failed() || !game_->views->IsCurrent(View::Level)) {
            for (int i = 0; i < 240; ++i) Record(frames);  // the level's end plays out
            if (level.Failed() && !level.isTournament()) game_->LevelFailed(false);
            game_->PlayLevel(false);
            for (int i = 0; i < 20; ++i) Record(frames);
            return;
        }
        Direction direction = level.GetBestDirection();
        if (direction == Direction::None) direction = static_cast<Direction>(1 + (++turn_ % 4));
        game_->MoveToDirection(direction);
        for (int i = 0; i < 15; ++i) Record(frames);
    }

private:
    void Record(std::vector<double>* frames) {
        const double ms = TimedFrame();
        if (frames != nullptr) frames->push_back(ms);
    }

    static inline int runs_ = 0;
    std::filesystem::path folder_;
    std::unique_ptr<SettingsStore> store_;
    LogAnalyticsService analytics_;
    std::unique_ptr<platform::Backend> backend_;
    platform::SdlBackend* window_ = nullptr;
    platform::Resources resources_;
    const TextAssets textAssets_;
    const LevelData levels_ = LevelData::Load(textAssets_);
    const platform::Layouts layouts_{textAssets_, WidgetKinds(), &resources_};
    platform::Application application_;
    AudioData audio_;
    std::unique_ptr<platform::FrameLoop> loop_;
    Game* game_ = nullptr;
    int turn_ = 0;
};

// A full 9 × 9 board of gems and specials with three egg goals, the top bar
// and the booster row, as a level from level 6 on shows them.
Level FullBoard() {
    Level level(9, 9);
    const Tile mix[] = {Tile::Crystal, Tile::Tri, Tile::Quad, Tile::Penta, Tile::Coin, Tile::Crystal,
                        Tile::Stone,   Tile::Tri, Tile::Ice,  Tile::Bomb,  Tile::Gem,  Tile::Empty};
    for (int i = 0; i < level.CellCount(); ++i) level.SetTile(i, mix[(i * 7) % 12]);
    level.AddGoal(Tile::Crystal, 40).AddGoal(Tile::Tri, 30).AddGoal(Tile::Quad, 20);
    level.Initialize(5);
    return level;
}

// Frames of a scene, each followed by a frame of the reference layer in the
// same window; the scene's frame time, and its cost in reference layers
// ("layers") measured side by side.
template <class Step>
void SceneAgainstReference(benchmark::State& state, const std::string& name, GameRun& run, Step step) {
    run.Picture(name);
    ReferenceLayer reference;
    for (int i = 0; i < 5; ++i) reference.TimedFrame(run.backend());
    double scene = 0.0;
    double layer = 0.0;
    for (auto _ : state) {
        step();
        const double ms = run.TimedFrame();
        scene += ms;
        layer += reference.TimedFrame(run.backend());
        state.SetIterationTime(ms / 1000.0);
    }
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] = 1000.0 * n / std::max(scene, 1e-9);
    state.counters["reference_ms"] = layer / n;
    state.counters["layers"] = scene / std::max(layer, 1e-9);
    state.counters["objects"] = static_cast<double>(run.loop().GetScene().ObjectCount());
    state.counters["peak_MB"] = Megabytes("VmHWM:");
}

// A run whose window could not be made skips its benchmark with the reason.
bool Ready(benchmark::State& state, GameRun& run) {
    if (run.Ready()) return true;
    state.SkipWithError("no offscreen GL ES 3.0 context");
    return false;
}

// The level scene at the window size (width, height) of the arguments.
void BM_LevelSceneThroughSwipes(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warning);
    GameRun run(true, {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    if (!Ready(state, run)) return;
    run.loop().RunFrame();
    static_cast<OnlineHost&>(run.game()).Data().level = 8;  // the booster row shows from level 6
    run.game().LoadLevel(FullBoard(), false);
    for (int i = 0; i < 30; ++i) run.loop().RunFrame();
    int frame = 0;
    const Direction cycle[] = {Direction::Left, Direction::Up, Direction::Right, Direction::Down};
    SceneAgainstReference(state, "level-" + std::to_string(state.range(0)), run, [&] {
        // A swipe every quarter second: squashes, flights to the eggs and coins to the bar.
        if (++frame % 15 == 0) {
            const Level& level = run.game().currentLevel();
            if (level.Failed() || level.AllGoalsCompleted() || !run.game().views->IsCurrent(View::Level)) {
                run.game().views->Change(View::Level, false);
                run.game().LoadLevel(FullBoard(), false);
            }
            run.game().MoveToDirection(cycle[(frame / 15) % 4]);
        }
    });
}
BENCHMARK(BM_LevelSceneThroughSwipes)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

// The menu over the garden of a player at level 20 (five flowers awake).
void BM_MenuWithGarden(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warning);
    GameRun run(true, {540, 960}, GardenSave());
    if (!Ready(state, run)) return;
    for (int i = 0; i < 120; ++i) run.loop().RunFrame();
    if (!run.game().views->IsCurrent(View::Menu)) state.SkipWithError("the menu did not show");
    SceneAgainstReference(state, "menu", run, [] {});
}
BENCHMARK(BM_MenuWithGarden)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// The chest screen: a level chest flown in over the menu, waiting for its tap.
void BM_ChestScreen(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warning);
    std::string save = GardenSave();
    if (!save.empty()) {
        save.insert(1, R"("unopenedChest": {"reward": {"type": 0, "booster": 0, "count": 30}, "cost": 0, )"
                       R"("dailyChest": false, "levelChest": true}, )");
    }
    GameRun run(true, {540, 960}, save);
    if (!Ready(state, run)) return;
    for (int i = 0; i < 300; ++i) run.loop().RunFrame();
    if (!run.game().views->IsCurrent(View::OpenChest)) state.SkipWithError("the chest screen did not show");
    SceneAgainstReference(state, "chest", run, [] {});
}
BENCHMARK(BM_ChestScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// The shop, opened from the menu.
void BM_Shop(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warning);
    GameRun run(true, {540, 960}, GardenSave());
    if (!Ready(state, run)) return;
    for (int i = 0; i < 60; ++i) run.loop().RunFrame();
    run.game().views->Change(View::Shop, true);
    for (int i = 0; i < 120; ++i) run.loop().RunFrame();
    if (!run.game().views->IsCurrent(View::Shop)) state.SkipWithError("the shop did not show");
    SceneAgainstReference(state, "shop", run, [] {});
}
BENCHMARK(BM_Shop)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// A ranked attempt watched from the menu: from its answer (the board and the
// recording in hand) to the first drawn frame of the watched board.
void BM_ReplayAnswerToFirstFrame(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warning);
    GameRun run(true, {540, 960}, GardenSave());
    if (!Ready(state, run)) return;
    for (int i = 0; i < 60; ++i) run.loop().RunFrame();
    std::vector<int> recording{77};
    for (int i = 0; i < 80; ++i) recording.push_back((i * 7) % 4);
    const Level board = *GameData::CatalogueLevel(run.levels(), 12);
    for (auto _ : state) {
        if (!run.game().WatchReplay(board, recording)) {
            state.SkipWithError("the recording was not taken");
            return;
        }
        if (auto* replay = run.game().ViewAs<IReplayView>(View::Replay)) {
            replay->Watch("Bea", 100, std::vector<int>(recording.begin() + 1, recording.end()), "");
        }
        run.loop().RunFrame();
        state.PauseTiming();
        run.game().StopWatching();
        for (int i = 0; i < 30; ++i) run.loop().RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplayAnswerToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_StartUpToFirstFrame(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warning);
    for (auto _ : state) {
        GameRun run(true);  // a new player: level 1 opens at once
        if (!Ready(state, run)) return;
        run.loop().RunFrame();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_SlowestFrameOf300Swipes(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warning);
    for (auto _ : state) {
        GameRun run(true);
        if (!Ready(state, run)) return;
        for (int i = 0; i < 30; ++i) run.loop().RunFrame();
        std::vector<double> frames;
        for (int swipe = 0; swipe < 300; ++swipe) run.Swipe(&frames);
        std::sort(frames.begin(), frames.end());
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["slowest_ms"] = frames.back();
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["level"] = run.game().data.level;
    }
}
BENCHMARK(BM_SlowestFrameOf300Swipes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_MemoryOver1000Swipes(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warning);
    for (auto _ : state) {
        GameRun run(false);
        for (int i = 0; i < 30; ++i) run.loop().RunFrame();
        for (int swipe = 0; swipe < 100; ++swipe) run.Swipe(nullptr);  // the pools reach their size
        const double before = Megabytes("VmRSS:");
        for (int swipe = 0; swipe < 1000; ++swipe) run.Swipe(nullptr);
        state.counters["rss_before_MB"] = before;
        state.counters["rss_after_MB"] = Megabytes("VmRSS:");
        state.counters["objects"] = static_cast<double>(run.loop().GetScene().ObjectCount());
        state.counters["level"] = run.game().data.level;
    }
}
BENCHMARK(BM_MemoryOver1000Swipes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace quillmere

BENCHMARK_MAIN();
