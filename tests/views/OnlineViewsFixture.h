#pragma once

// What the online screens' tests share: the whole game scene, with the web
// API, the account and the tournament loader replaced by ones the test
// answers for, so that each answer comes when and as the test says.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "online/OnlineServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "progress/Avatars.h"
#include "progress/Dragons.h"
#include "progress/GameData.h"
#include "views/GameSceneFixture.h"

namespace quillmere::viewtest {

// A call the test answers: its completion runs only if the caller still holds it.
template <class T>
struct Pending {
    std::shared_ptr<WebRequest::State> state;
    std::function<void(std::optional<T>)> onAnswer;

    bool Answer(std::optional<T> answer) {
        if (!state || !WebRequest::Finish(*state)) return false;
        onAnswer(std::move(answer));
        return true;
    }
};

class AnsweredWebApi final : public WebApi {
public:
    std::vector<Pending<LeaderboardFromApi>> leaderboards;
    std::vector<Pending<TournamentResultsFromApi>> posts;
    std::vector<Level> posted;  // the attempt of each post
    struct RecordingAsked {
        std::string tournamentId, uid;
        Pending<TournamentRecordingFromApi> call;
    };
    std::vector<RecordingAsked> recordings;

    WebRequest GetLeaderboard(std::function<void(std::optional<LeaderboardFromApi>)> onAnswer) override {
        WebRequest call = WebRequest::New();
        leaderboards.push_back({call.state(), std::move(onAnswer)});
        return call;
    }
    WebRequest PostTournamentResults(const GameData& data,
                                     std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) override {
        WebRequest call = WebRequest::New();
        posts.push_back({call.state(), std::move(onAnswer)});
        posted.push_back(data.currentLevel);
        return call;
    }
    std::vector<TournamentAttempt> keptPosted;  // the kept attempt of each such post
    WebRequest PostTournamentAttempt(const GameData& /*data*/, const TournamentAttempt& attempt,
                                     std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) override {
        WebRequest call = WebRequest::New();
        posts.push_back({call.state(), std::move(onAnswer)});
        keptPosted.push_back(attempt);
        return call;
    }
    WebRequest GetRecording(const std::string& tournamentId, const std::string& uid,
                            std::function<void(std::optional<TournamentRecordingFromApi>)> onAnswer) override {
        WebRequest call = WebRequest::New();
        recordings.push_back({tournamentId, uid, {call.state(), std::move(onAnswer)}});
        return call;
    }
};

class TestAccount final : public AccountHandler {
public:
    std::string id = "player-1";
    int googleSignIns = 0;
    int appleSignIns = 0;
    int signOuts = 0;

    bool IsSignedIn() const override { return false; }
    std::string currentId() const override { return id; }
    void SyncGameDataToCloud(GameData&) override {}
    void RestoreDataFromServer(const std::string&) override {}
    void LoginWithGoogle() override { ++googleSignIns; }
    void LoginWithApple() override { ++appleSignIns; }
    void SignOut() override { ++signOuts; }
    void AskToLoadGameFromCloudIfHigherLevel() override {}
};

class AnsweredTournaments final : public TournamentLoader {
public:
    std::vector<std::pair<std::string, std::function<void(std::optional<TournamentRecord>)>>> loads;
    void Load(const std::string& id, std::function<void(std::optional<TournamentRecord>)> done) override {
        loads.emplace_back(id, std::move(done));
    }
};

class OnlineViewsTest : public GameSceneFixture {
protected:
    // The menu and the board are plain views, so that what is tested here
    // does not hang on those screens.
    void SetUp() override {
        GameSceneFixture::SetUp();
        for (View plain : {View::Menu, View::Level}) {
            extraViews[plain] = [](platform::SceneObject& object) -> BaseView& {
                return object.AddComponent<BaseView>();
            };
        }
    }

    // Builds the scene with the answered services and runs its first frame;
    // `configure` may change the services after them.
    Game& Start(const std::function<void(GameServices&)>& configure = {}) {
        return GameSceneFixture::Start([this, &configure](GameServices& services) {
            services.makeWebApi = [this](Game&) {
                auto made = std::make_unique<AnsweredWebApi>();
                webApi = made.get();
                return made;
            };
            services.makeAccount = [this](Game&) {
                auto made = std::make_unique<TestAccount>();
                account = made.get();
                return made;
            };
            services.makeTournamentLoader = [this](Game&) {
                auto made = std::make_unique<AnsweredTournaments>();
                tournaments = made.get();
                return made;
            };
            if (configure) configure(services);
        });
    }

    // A tournament board of the catalogue's first level, played as the controller starts one.
    Level TournamentBoard(int one = 40, int two = 150, int three = 1000) const {
        Level board = *GameData::CatalogueLevel(levelCatalogue, 1);
        board.tournamentId = "cup-1";
        board.tournamentTitle = "Winter Cup";
        board.oneStarLimit = one;
        board.twoStarLimit = two;
        board.threeStarLimit = three;
        board.ClearGoals();
        board.Initialize(-1);
        return board;
    }

    using GameSceneFixture::Click;
    // Clicks the button of that name in the view; false when there is none.
    bool Click(View view, std::string_view name) {
        BaseView* shown = game->views->Get(view);
        platform::Button* button = shown != nullptr ? shown->FindRecursive<platform::Button>(name) : nullptr;
        if (button == nullptr) return false;
        Click(*button);
        return true;
    }
    using GameSceneFixture::TextOf;
    static std::string TextOf(platform::SceneObject& under, std::string_view name) {
        platform::SceneObject* found = under.FindRecursive(name);
        auto* text = found != nullptr ? found->GetComponent<platform::UiText>() : nullptr;
        return text != nullptr ? text->text : "<no text " + std::string(name) + ">";
    }

    AnsweredWebApi* webApi = nullptr;
    TestAccount* account = nullptr;
    AnsweredTournaments* tournaments = nullptr;
};

}  // namespace quillmere::viewtest
