/*
 * Reads a script of one command a line and plays it against a running game, turning commands into
 * pointer, key and text events or into checks on what the game shows and stores. Script::Parse
 * validates each line up front, so Execute can unwrap the arguments without testing them again.
 * Run starts the game with one frame, then hands the commands in order to Execute and stops at the
 * first Failure. Game time passes through Frame, which also calls the hook and keeps the step
 * trace attached to the current Game.
 */
#include "apps/game/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <memory>
#include <ostream>
#include <sstream>

#include <unistd.h>

#include "apps/game/ScriptedBackend.h"
#include "board/Direction.h"
#include "game/Game.h"
#include "game/View.h"
#include "game/ViewInterfaces.h"
#include "game/GameInput.h"
#include "platform/app/Application.h"
#include "platform/core/Json.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/PngWriter.h"
#include "platform/render/TextRenderer.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/TtfFonts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextFit.h"

namespace quillmere {
namespace {

using platform::SceneObject;

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The text after the first `skip` words of a line, without surrounding blanks.
std::string After(std::string_view line, std::size_t skip) {
    // Walks past `skip` words without copying them. Blanks inside the rest are kept, which Words
    // would lose: skipping one word of "type a  b" gives "a  b" with both blanks. Too few words
    // give an empty text.
    std::size_t at = 0;
    for (std::size_t word = 0; word < skip; ++word) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) return {};
        at = line.find_first_of(" \t", at);
        if (at == std::string_view::npos) return {};
    }
    const std::size_t begin = line.find_first_not_of(" \t", at);
    if (begin == std::string_view::npos) return {};
    const std::size_t end = line.find_last_not_of(" \t\r");
    return std::string(line.substr(begin, end - begin + 1));
}

// Takes the whole word or nothing: "12px" stops stod after 2 of 4 characters and is refused. stod
// throws on a word without a number and on one out of range such as "1e999", which the catch turns
// into nullopt; infinity and NaN are refused too.
std::optional<double> Number(const std::string& text) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

// Names are matched exactly, in lower case. The message for "key" in Check lists them by hand, so
// a key added here needs adding there as well.
std::optional<platform::Key> KeyNamed(std::string_view name) {
    static const std::pair<std::string_view, platform::Key> KEYS[] = {
        {"up", platform::Key::Up},        {"down", platform::Key::Down}, {"left", platform::Key::Left},
        {"right", platform::Key::Right},  {"w", platform::Key::W},       {"a", platform::Key::A},
        {"s", platform::Key::S},          {"d", platform::Key::D},       {"escape", platform::Key::Back},
        {"return", platform::Key::Enter}, {"tab", platform::Key::Tab},   {"backspace", platform::Key::Backspace},
    };
    for (const auto& [key, value] : KEYS) {
        if (key == name) return value;
    }
    return std::nullopt;
}

std::optional<Direction> DirectionNamed(std::string_view name) {
    if (name == "up") return Direction::Up;
    if (name == "right") return Direction::Right;
    if (name == "down") return Direction::Down;
    if (name == "left") return Direction::Left;
    return std::nullopt;
}

// Why a command line cannot be run; empty when it can.
std::string Check(const ScriptCommand& c) {
    // Execute dereferences the results of Number, KeyNamed and ViewFromName unchecked, so each
    // verb's branch here has to prove those arguments readable. A new verb needs a branch both
    // here and in Execute. The count is tested before args[0] is touched.
    const auto count = c.args.size();
    auto number = [&](std::size_t i) { return i < count && Number(c.args[i]).has_value(); };
    if (c.verb == "frames" || c.verb == "wait" || c.verb == "play best") {
        if (count != 1 || !number(0) || *Number(c.args[0]) < 0) return c.verb + " needs one number of 0 or more";
    } else if (c.verb == "advance-clock") {
        if (count != 1 || !number(0)) return "advance-clock needs a number of seconds";
    } else if (c.verb == "pointer down" || c.verb == "pointer move") {
        if (count != 2 || !number(0) || !number(1)) return c.verb + " needs X and Y";
    } else if (c.verb == "pointer up") {
        if (count != 0) return "pointer up takes nothing more";
    } else if (c.verb == "swipe") {
        if (count != 1 || (c.args[0] != "best" && !DirectionNamed(c.args[0]))) {
            return "swipe needs up, down, left, right or best";
        }
    } else if (c.verb == "key") {
        if (count != 1 || !KeyNamed(c.args[0]))
            return "key needs up, down, left, right, w, a, s, d, escape, return, tab or backspace";
    } else if (c.verb == "await-press" || c.verb == "await-release") {
        if (count != 3 || !number(0) || !number(1) || !number(2)) return c.verb + " needs X, Y and the seconds to wait";
    } else if (c.verb == "await-key") {
        if (count != 2 || !KeyNamed(c.args[0]) || !number(1))
            return "await-key needs a key's name and the seconds to wait";
    } else if (c.verb == "click" || c.verb == "tap" || c.verb == "link" || c.verb == "screenshot" ||
               c.verb == "trace-steps") {
        if (count != 1) return c.verb + " needs one argument";
    } else if (c.verb == "expect-view" || c.verb == "expect-visible" || c.verb == "expect-hidden") {
        if (count != 1 || !ViewFromName(c.args[0])) return c.verb + " needs a view's name";
    } else if (c.verb == "type") {
        if (count < 1) return "type needs a text";
    } else if (c.verb == "expect-absent") {
        if (count != 1) return "expect-absent needs a name";
    } else if (c.verb == "expect-text") {
        if (count < 1) return "expect-text needs a control's name and a text";
    } else if (c.verb == "expect-data") {
        if (count < 1) return "expect-data needs a path (and a value; none for an empty text)";
    } else if (c.verb == "expect-texts-fit") {
        if (count != 0) return "expect-texts-fit takes nothing more";
    } else if (c.verb == "expect-contrast") {
        if (count < 2 || !number(count - 1)) return "expect-contrast needs a text's name and the least contrast ratio";
    } else {
        return "unknown command \"" + c.verb + "\"";
    }
    return {};
}

// A text as shown: inline tags ("<sprite=5>") taken out.
std::string WithoutTags(const std::string& text) {
    // Everything from a '<' to the next '>' goes: "3<sprite=5> left" becomes "3 left". A '<' with
    // no '>' after it is ordinary text, so "1 < 2" stays whole.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Depth first through active objects: the first named `name` that `accept` takes.
SceneObject* FindActive(SceneObject& object, std::string_view name, const std::function<bool(SceneObject&)>& accept) {
    // An inactive object hides its whole subtree from the search. An object with the right name
    // that `accept` refuses does not end it: its children and the objects after it are still
    // tried.
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == name && accept(object)) return &object;
    for (SceneObject* child : object.Children()) {
        if (SceneObject* found = FindActive(*child, name, accept)) return found;
    }
    return nullptr;
}

// Looked up in the shown views from the top one down, then anywhere active
// (a gem on the board under a booster's panel before the next tile's picture).
SceneObject* FindControl(Game* game, platform::Scene& scene, std::string_view name,
                         const std::function<bool(SceneObject&)>& accept) {
    // Without a started game only the scene's roots are searched. Going through the shown views
    // from the last backwards makes a button in a popup win over one of the same name in the view
    // beneath.
    if (game != nullptr && game->views) {
        const std::vector<View>& shown = game->views->visibleViews();
        for (auto view = shown.rbegin(); view != shown.rend(); ++view) {
            BaseView* open = game->views->Get(*view);
            if (open == nullptr) continue;
            if (SceneObject* found = FindActive(open->Object(), name, accept)) return found;
        }
    }
    for (SceneObject* root : scene.Roots()) {
        if (SceneObject* found = FindActive(*root, name, accept)) return found;
    }
    return nullptr;
}

// Follows a dotted path, one key per step, with a number as the index into an array: in {"a":
// [{"b": 5}, {"b": 7}]} the path "a.1.b" gives 7. A missing key, an index past the end or a step
// into a plain value gives nullopt.
std::optional<Json> DataAt(const Json& root, std::string_view path) {
    const Json* node = &root;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t dot = path.find('.', start);
        const std::string key(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (node->is_array()) {
            const auto index = Number(key);
            if (!index || *index < 0 || *index >= static_cast<double>(node->size())) return std::nullopt;
            node = &(*node)[static_cast<std::size_t>(*index)];
        } else if (node->is_object() && node->contains(key)) {
            node = &(*node)[key];
        } else {
            return std::nullopt;
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return *node;
}

// A string is compared without quotes, other values as their JSON text, so true, 12 or a whole
// array can be expected too.
std::string Shown(const Json& value) { return value.is_string() ? value.get<std::string>() : json::Dump(value); }

// The last move of a recording: [direction] or [0, booster, cell].
std::vector<int> LastMove(const std::vector<int>& playback) {
    // Moves differ in length, so the list is walked from the front to find where the last one
    // begins; index 0 is passed over as no move. {7, 2, 0, 5, 11, 3} splits into [2], [0, 5, 11]
    // and [3], and [3] is returned. With no move the result is empty, and min keeps a cut-off
    // booster move inside the list.
    std::vector<int> move;
    for (std::size_t i = 1; i < playback.size();) {
        const std::size_t length = playback[i] == 0 ? 3 : 1;
        move.assign(playback.begin() + static_cast<std::ptrdiff_t>(i),
                    playback.begin() + static_cast<std::ptrdiff_t>(std::min(playback.size(), i + length)));
        i += length;
    }
    return move;
}

}  // namespace

// The first bad line refuses the whole script, with its number and the reason in `error` when that
// is not null. Blank lines and lines starting with '#' are counted before being skipped, so the
// numbers match a text editor's. A '#' later in a line is part of the command.
std::optional<Script> Script::Parse(std::string_view text, std::string* error) {
    Script script;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        ++number;
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> words = Words(line);
        ScriptCommand command;
        command.line = number;
        if (words[0] == "await") {
            command.await = true;
            // Line and words lose "await" together, because `rest` is cut from the line by
            // counting words. Expectations alone can be awaited: repeating an input command until
            // it succeeds would act on the game again and again.
            line = After(line, 1);
            words.erase(words.begin());
            if (words.empty() || !words[0].starts_with("expect-")) {
                if (error != nullptr) *error = "line " + std::to_string(number) + ": await needs an expect-… command";
                return std::nullopt;
            }
        }
        std::size_t verbWords = 1;
        command.verb = words[0];
        // Two-word verbs are joined, so "pointer down 10 20" has the verb "pointer down" and two
        // arguments. A lone "pointer" stays as it is and Check refuses it as unknown.
        if ((words[0] == "pointer" || words[0] == "play") && words.size() > 1) {
            command.verb += " " + words[1];
            verbWords = 2;
        }
        command.args.assign(words.begin() + static_cast<std::ptrdiff_t>(verbWords), words.end());
        // A typed text is all of the line after the verb; the others' texts follow their first word.
        command.rest = After(line, command.verb == "type" ? verbWords : verbWords + 1);
        if (const std::string why = Check(command); !why.empty()) {
            if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

// Names the verbs that call hooks_.requestCapture; a new verb that takes pictures belongs in this
// list too.
bool Script::TakesPictures() const {
    for (const ScriptCommand& command : commands) {
        if (command.verb == "screenshot" || command.verb == "expect-contrast") return true;
    }
    return false;
}

ScriptRunner::ScriptRunner(const Script& script, platform::FrameLoop& loop, ScriptedBackend& backend,
                           platform::Application& application, Hooks hooks)
    : script_(script), loop_(loop), backend_(backend), application_(application), hooks_(std::move(hooks)) {}

// Asked for again by each command instead of being kept, because a scene reload replaces the Game
// and an old pointer would dangle.
Game* ScriptRunner::CurrentGame() {
    Game* game = loop_.GetScene().FindComponent<Game>();
    return game != nullptr && game->views ? game : nullptr;  // a game that has started up
}

// The runner's frames all pass through here, so the hook sees each of them, the last one included:
// `running` is returned only after the hook and the trace have had their turn.
bool ScriptRunner::Frame() {
    const bool running = loop_.RunFrame();
    if (hooks_.afterFrame) hooks_.afterFrame(loop_.GetScene().GetTime().frameTime);
    // A scene reload makes a new controller: the trace follows it.
    if (trace_ && CurrentGame() != tracedGame_ && traceAttach_) traceAttach_();
    return running;
}

// A frame that ends the game counts as a failure even if it is the last one asked for. A count of
// 0 runs nothing and succeeds.
std::optional<ScriptRunner::Failure> ScriptRunner::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!Frame()) return Failure{"the game ended"};
    }
    return std::nullopt;
}

// Waits in wall-clock time for input at the window, running frames meanwhile. The first press or
// release decides: at the wrong spot it fails at once instead of waiting for a better one. A wrong
// key is just passed over.
std::optional<ScriptRunner::Failure> ScriptRunner::Await(const ScriptCommand& c) {
    const platform::Input& input = loop_.GetScene().GetInput();
    const bool key = c.verb == "await-key";
    const glm::vec2 at = key ? glm::vec2(0.0f) : glm::vec2(*Number(c.args[0]), *Number(c.args[1]));
    const double seconds = *Number(c.args[key ? 1 : 2]);
    // Told on its own line, so whoever drives the window knows when to act.
    *err_ << "awaiting " << c.verb.substr(6) << " " << (key ? c.args[0] : c.args[0] + " " + c.args[1]) << std::endl;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!Frame()) return Failure{"the game ended"};
        if (key) {
            if (input.KeyPressedThisFrame(*KeyNamed(c.args[0]))) return std::nullopt;
            continue;
        }
        const bool happened =
            c.verb == "await-press" ? input.PointerPressedThisFrame() : input.PointerReleasedThisFrame();
        if (!happened) continue;
        const glm::vec2 seen = input.PointerPosition();
        // A pixel either way: the window system rounds.
        if (std::abs(seen.x - at.x) > 1.5f || std::abs(seen.y - at.y) > 1.5f) {
            return Failure{"the pointer was at " + std::to_string(seen.x) + " " + std::to_string(seen.y)};
        }
        return std::nullopt;
    }
    return Failure{"nothing came in " + c.args.back() + " s"};
}

// Press and release get a frame each, so the game sees the pointer held in one frame and let go in
// the next. The position is kept for a later "pointer up", which carries none of its own.
std::optional<ScriptRunner::Failure> ScriptRunner::PressAndRelease(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
    backend_.Events().PressPointer({x, y});
    if (auto failed = Frames(1)) return failed;
    backend_.Events().ReleasePointer({x, y});
    return Frames(1);
}

// Drags from the point where the world's origin appears on the screen, or from the screen's middle
// without a camera. Press, four moves and release take one frame each, six in all. Each move is
// half the threshold long, so the second reaches it and the fourth ends at twice its length.
std::optional<ScriptRunner::Failure> ScriptRunner::Swipe(std::string_view name) {
    Game* game = CurrentGame();
    if (game == nullptr) return Failure{"no game is running"};
    std::optional<Direction> direction = DirectionNamed(name);
    if (name == "best") {
        direction = game->currentLevel().GetBestDirection();
        if (*direction == Direction::None) return std::nullopt;  // the hint has nothing to offer either
    }
    platform::Camera* camera = platform::Camera::Main(loop_.GetScene());
    const glm::vec2 screen = loop_.GetScene().GetInput().ScreenSize();
    const glm::vec2 centre = camera != nullptr ? camera->WorldToScreenPoint(glm::vec3(0.0f)) : screen * 0.5f;
    glm::vec2 step(0.0f);
    switch (*direction) {
    case Direction::Up:
        step = {0.0f, 1.0f};
        break;
    case Direction::Down:
        step = {0.0f, -1.0f};
        break;
    case Direction::Right:
        step = {1.0f, 0.0f};
        break;
    case Direction::Left:
        step = {-1.0f, 0.0f};
        break;
    case Direction::None:
        break;
    }
    // Past the threshold in four moves, as a quick finger would.
    step *= GameInput::Threshold(screen) * 0.5f;
    backend_.Events().PressPointer(centre);
    if (auto failed = Frames(1)) return failed;
    glm::vec2 at = centre;
    for (int i = 0; i < 4; ++i) {
        at += step;
        backend_.Events().MovePointer(at);
        if (auto failed = Frames(1)) return failed;
    }
    backend_.Events().ReleasePointer(at);
    pointerX_ = at.x;
    pointerY_ = at.y;
    return Frames(1);
}

// Gives the board at most 120 frames, two seconds at 60 a second, and goes on without a failure if
// it is still moving. Leaving the level view ends the wait early.
void ScriptRunner::WaitForTheBoard() {
    // A move's animations end within a second; a level's end runs longer and stops the loop anyway.
    for (int i = 0; i < 120; ++i) {
        Game* game = CurrentGame();
        auto* board = game != nullptr ? game->ViewAs<ILevelView>(View::Level) : nullptr;
        if (board == nullptr || !board->IsAnimating()) break;
        if (!Frame()) return;
    }
    Frames(1);
}

// Plays until the level is decided, it is no longer the current view, no move is left or maxSwipes
// is reached. Each of these counts as success, so a script has to check the outcome with an
// expectation of its own.
std::optional<ScriptRunner::Failure> ScriptRunner::PlayBest(int maxSwipes) {
    for (int i = 0; i < maxSwipes; ++i) {
        Game* game = CurrentGame();
        if (game == nullptr) return Failure{"no game is running"};
        const Level& level = game->currentLevel();
        if (level.AllGoalsCompleted() || level.Failed() || !game->views->IsCurrent(View::Level)) break;
        if (level.GetBestDirection() == Direction::None) break;
        // The recording's length tells whether the swipe counted as a move: unchanged means it did
        // not. The test below compares the Game pointers first, because a reload during the swipe
        // may have replaced the one held here.
        const std::size_t moves = level.playback.size();
        if (auto failed = Swipe("best")) return failed;
        // A press in the board's first 0.2 s is not read: try once more after it.
        if (CurrentGame() == game && game->currentLevel().playback.size() == moves &&
            game->views->IsCurrent(View::Level)) {
            if (auto failed = Frames(12)) return failed;
            if (auto failed = Swipe("best")) return failed;
        }
        WaitForTheBoard();
    }
    return std::nullopt;
}

// Tries the expectation before looking at the clock, so it is tested at least once, then again
// after each frame. The failure reported is the last one seen.
std::optional<ScriptRunner::Failure> ScriptRunner::AwaitExpectation(const ScriptCommand& expectation) {
    // The copy has `await` cleared; with it set, Execute would call straight back into here
    // without end.
    ScriptCommand once = expectation;
    once.await = false;
    // A server's answer comes in its own time: the frames keep the wall clock's
    // pace, so the game's timers (a toast's 2 s) last as long as they would.
    constexpr auto LIMIT = std::chrono::seconds(10);
    constexpr auto FRAME = std::chrono::microseconds(16667);
    const auto until = std::chrono::steady_clock::now() + LIMIT;
    for (;;) {
        std::optional<Failure> failed = Execute(once);
        if (!failed) return std::nullopt;
        if (std::chrono::steady_clock::now() >= until) return Failure{failed->what + " (awaited 10 s)"};
        // Taken before the frame runs, so the frame's own time counts towards the 16.7 ms: one
        // that needs 5 ms is followed by a sleep of about 11.7 ms, a slower one than 16.7 ms by
        // none.
        const auto next = std::chrono::steady_clock::now() + FRAME;
        if (!Frame()) return Failure{"the game ended"};
        std::this_thread::sleep_until(next);
    }
}

// Input commands come first and can run without a game, though Swipe and PlayBest look for one
// themselves; after the null check on `game` the expectations can use it freely. The pointer is
// fetched before this command runs any frame, so it must not be relied on after one.
std::optional<ScriptRunner::Failure> ScriptRunner::Execute(const ScriptCommand& c) {
    if (c.await) return AwaitExpectation(c);
    platform::Scene& scene = loop_.GetScene();
    Game* game = CurrentGame();
    const std::string& arg = c.args.empty() ? std::string() : c.args[0];
    if (c.verb == "frames") return Frames(static_cast<int>(*Number(arg)));
    if (c.verb == "wait") {
        // Seconds become whole frames, to the nearest: 0.5 s at 1/60 s a frame is 30. A frame time
        // of 0 is replaced by 1/60 s, which avoids dividing by zero.
        const float frame = scene.GetTime().frameTime > 0.0f ? scene.GetTime().frameTime : 1.0f / 60.0f;
        return Frames(static_cast<int>(std::lround(*Number(arg) / frame)));
    }
    if (c.verb == "advance-clock") {
        if (!hooks_.advanceClock) return Failure{"this run has no fake clock (start it with --clock)"};
        hooks_.advanceClock(*Number(arg));
        return Frames(1);
    }
    if (c.verb == "pointer down" || c.verb == "pointer move") {
        pointerX_ = static_cast<float>(*Number(c.args[0]));
        pointerY_ = static_cast<float>(*Number(c.args[1]));
        if (c.verb == "pointer down") {
            backend_.Events().PressPointer({pointerX_, pointerY_});
        } else {
            backend_.Events().MovePointer({pointerX_, pointerY_});
        }
        return Frames(1);
    }
    if (c.verb == "pointer up") {
        backend_.Events().ReleasePointer({pointerX_, pointerY_});
        return Frames(1);
    }
    if (c.verb == "await-press" || c.verb == "await-release" || c.verb == "await-key") return Await(c);
    if (c.verb == "swipe") return Swipe(arg);
    if (c.verb == "play best") return PlayBest(static_cast<int>(*Number(arg)));
    if (c.verb == "key") {
        const platform::Key key = *KeyNamed(arg);
        // Held for one frame, so that the game sees the key go down before it comes up.
        backend_.Events().PressKey(key);
        if (auto failed = Frames(1)) return failed;
        backend_.Events().ReleaseKey(key);
        return Frames(1);
    }
    if (c.verb == "type") {
        backend_.Events().TypeText(c.rest);
        return Frames(1);
    }
    if (c.verb == "click") {
        // The button is pressed through the pointer at the middle of its rectangle, not called
        // directly. The filter asks for a RectTransform too, so the lookup below cannot come back
        // null.
        SceneObject* found = FindControl(game, scene, arg, [](SceneObject& o) {
            auto* button = o.GetComponent<platform::Button>();
            return button != nullptr && button->IsActiveAndEnabled() && o.GetComponent<platform::RectTransform>();
        });
        if (found == nullptr) return Failure{"no active button named " + arg};
        const platform::Rect r = found->GetComponent<platform::RectTransform>()->ScreenRect();
        return PressAndRelease(r.Center().x, r.Center().y);
    }
    if (c.verb == "tap") {
        SceneObject* found = FindControl(game, scene, arg, [](SceneObject&) { return true; });
        platform::Camera* camera = platform::Camera::Main(scene);
        if (found == nullptr || camera == nullptr) return Failure{"no active object named " + arg};
        glm::vec3 centre = found->Position();
        // A collider may sit off its object's origin; its centre is in the object's own space, so
        // TransformPoint brings it into the world before the camera maps it to the screen.
        if (auto* box = found->GetComponent<platform::BoxCollider>()) centre = found->TransformPoint(box->center);
        const glm::vec2 at = camera->WorldToScreenPoint(centre);
        return PressAndRelease(at.x, at.y);
    }
    if (c.verb == "link") {
        application_.DeepLinkActivated(arg);
        return std::nullopt;
    }
    if (c.verb == "screenshot") {
        if (!hooks_.requestCapture) return Failure{"this run cannot take pictures"};
        // The request has to be in place before the frame that draws it, and the hook is asked
        // about the file only once that frame is over.
        hooks_.requestCapture(arg);
        backend_.RenderNextFrame();
        if (auto failed = Frames(1)) return failed;
        if (hooks_.captureWritten && !hooks_.captureWritten()) return Failure{"could not write " + arg};
        return std::nullopt;
    }
    if (c.verb == "trace-steps") {
        // The file is emptied first and then gets one JSON line per report of steps: the last
        // move, the steps and the level as it stands at that moment.
        trace_ = std::make_shared<std::ofstream>(arg, std::ios::trunc);
        if (!*trace_) return Failure{"could not write " + arg};
        // Kept as a function so Frame can run it again for a new Game. With no game yet it leaves
        // tracedGame_ null, and Frame attaches as soon as one has started up.
        traceAttach_ = [this]() {
            tracedGame_ = CurrentGame();
            if (tracedGame_ == nullptr || !tracedGame_->views) return;
            // The observer holds its own share of the stream, so the file stays open for it even
            // when another "trace-steps" replaces trace_.
            std::shared_ptr<std::ofstream> out = trace_;
            Game* traced = tracedGame_;
            tracedGame_->views->SetStepObserver([out, traced](const Steps& steps) {
                Json list = Json::array();
                for (const quillmere::Step& step : steps) list.push_back(json::ToJson(step));
                Json line = Json::object();
                line["move"] = LastMove(traced->currentLevel().playback);
                line["steps"] = std::move(list);
                line["level"] = traced->currentLevel().ToJson();
                *out << json::Dump(line) << '\n';
                // Flushed after each line, so a run that is cut short still leaves the moves so
                // far in the file.
                out->flush();
            });
        };
        traceAttach_();
        return std::nullopt;
    }
    if (game == nullptr) return Failure{"no game is running"};
    if (c.verb == "expect-contrast") {
        // The last word is the ratio and the rest is the name: "MORE TO GO! 4.5" looks for "MORE
        // TO GO!" with at least 4.5. Words are joined by single spaces, whatever the script had
        // between them.
        std::string name = c.args.front();
        for (std::size_t i = 1; i + 1 < c.args.size(); ++i) name += " " + c.args[i];
        return Contrast(*game, scene, name, std::stod(c.args.back()));
    }
    if (c.verb == "expect-view") {
        const std::string_view seen = ViewName(game->views->topMostView());
        if (seen != arg) return Failure{"the top view is " + std::string(seen)};
        return std::nullopt;
    }
    if (c.verb == "expect-visible" || c.verb == "expect-hidden") {
        const bool visible = game->views->IsVisible(*ViewFromName(arg));
        if (visible != (c.verb == "expect-visible")) return Failure{arg + (visible ? " is visible" : " is hidden")};
        return std::nullopt;
    }
    if (c.verb == "expect-text") {
        SceneObject* found = FindControl(game, scene, arg, [](SceneObject& o) {
            return o.GetComponent<platform::UiText>() != nullptr || o.GetComponent<platform::TextRenderer>() != nullptr;
        });
        if (found == nullptr) return Failure{"no active text named " + arg};
        const auto* ui = found->GetComponent<platform::UiText>();
        const std::string shown =
            WithoutTags(ui != nullptr ? ui->text : found->GetComponent<platform::TextRenderer>()->text);
        // A script line holds one line of text: "\n" in it stands for a line break.
        std::string expected = c.rest;
        for (std::size_t at = expected.find("\\n"); at != std::string::npos; at = expected.find("\\n", at + 1)) {
            expected.replace(at, 2, "\n");
        }
        if (shown != expected) return Failure{arg + " shows \"" + shown + "\""};
        return std::nullopt;
    }
    if (c.verb == "expect-texts-fit") {
        // Measured with the game's own font, which the renderer draws with.
        if (!fonts_) fonts_ = std::make_shared<platform::TtfFonts>();
        std::vector<std::string> clipped = platform::ClippedTexts(scene, *fonts_);
        // UI texts and world texts are measured by separate calls and reported together, so one
        // failure lists both kinds.
        for (std::string& text : platform::ClippedWorldTexts(scene, *fonts_)) clipped.push_back(std::move(text));
        if (clipped.empty()) return std::nullopt;
        std::string what = std::to_string(clipped.size()) + " texts do not fit:";
        for (const std::string& text : clipped) what += "\n    " + text;
        return Failure{what};
    }
    if (c.verb == "expect-absent") {
        if (FindControl(game, scene, arg, [](SceneObject&) { return true; }) != nullptr)
            return Failure{arg + " is shown"};
        return std::nullopt;
    }
    if (c.verb == "expect-data") {
        // The path uses the key names of the game's JSON form, made afresh for each check. `rest`
        // is empty when the line has no value, and that matches an empty string only.
        const std::optional<Json> stored = json::Parse(game->data.ToJson());
        const std::optional<Json> value = stored ? DataAt(*stored, arg) : std::nullopt;
        if (!value) return Failure{"the saved game has no " + arg};
        if (Shown(*value) != c.rest) return Failure{arg + " is " + Shown(*value)};
        return std::nullopt;
    }
    return Failure{"cannot run " + c.verb};
}

namespace {

// Relative luminance of an sRGB colour (components 0 to 1).
double Luminance(double r, double g, double b) {
    // sRGB values are made linear first, by a straight piece near black and a power curve above
    // it. The weights add up to 1, so white gives 1 and black 0.
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The order of the two does not matter. Equal luminances give 1 and white on black gives 1.05 /
// 0.05 = 21; the added 0.05 also keeps black from dividing by zero.
double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

}  // namespace

// Works in four steps: find the text, measure its box, draw a frame with the text switched off,
// then compare its colour with that picture pixel by pixel. The frame is a real one, so the game
// moves on by it.
std::optional<ScriptRunner::Failure> ScriptRunner::Contrast(Game& game, platform::Scene& scene, const std::string& name,
                                                            double least) {
    SceneObject* found = FindControl(&game, scene, name, [](SceneObject& o) {
        auto* text = o.GetComponent<platform::UiText>();
        return text != nullptr && text->IsActiveAndEnabled() && !text->text.empty();
    });
    // Else a world text (a message rising over the board), by its name or
    // by the end of what it shows ("MORE TO GO!" for "3 MORE TO GO!"), once
    // it is clear enough to read (at least half opaque).
    SceneObject* world = nullptr;
    if (found == nullptr) {
        // A std::function because the lambda calls itself for the children. The length test comes
        // before the subtraction, which would wrap round for a text shorter than the name.
        std::function<SceneObject*(SceneObject&)> look = [&](SceneObject& o) -> SceneObject* {
            if (!o.ActiveInHierarchy()) return nullptr;
            const auto* shown = o.GetComponent<platform::TextRenderer>();
            if (shown != nullptr && shown->IsActiveAndEnabled() && shown->color.a >= 0.5f &&
                (o.Name() == name || (shown->text.size() >= name.size() &&
                                      shown->text.compare(shown->text.size() - name.size(), name.size(), name) == 0))) {
                return &o;
            }
            for (SceneObject* child : o.Children()) {
                if (SceneObject* in = look(*child)) return in;
            }
            return nullptr;
        };
        for (SceneObject* root : scene.Roots()) {
            if ((world = look(*root)) != nullptr) break;
        }
    }
    if (found == nullptr && world == nullptr) return Failure{"no active text named or showing " + name};
    if (!hooks_.requestCapture) return Failure{"this run cannot take pictures"};
    if (!fonts_) fonts_ = std::make_shared<platform::TtfFonts>();
    const platform::Rect inked = found != nullptr ? platform::InkedRect(*found, *fonts_, scene.GetInput().TextScale())
                                                  : platform::WorldTextRect(*world, *fonts_);
    if (inked.size.x <= 0.0f || inked.size.y <= 0.0f) return Failure{name + " draws nothing"};
    // The text, and for a world text its outline copies, left out of the picture behind it.
    std::vector<platform::Component*> letters;
    glm::vec4 color(1.0f);
    if (found != nullptr) {
        auto* text = found->GetComponent<platform::UiText>();
        color = text->color;
        letters.push_back(text);
    } else {
        auto* text = world->GetComponent<platform::TextRenderer>();
        color = text->color;
        letters.push_back(text);
        // Direct children showing the same text are taken for copies; left enabled, they would
        // count as background and distort the contrast.
        for (SceneObject* child : world->Children()) {
            if (auto* copy = child->GetComponent<platform::TextRenderer>();
                copy != nullptr && copy->text == text->text) {
                letters.push_back(copy);
            }
        }
    }
    // What lies behind the letters: the same frame drawn without them.
    const std::filesystem::path behind =
        std::filesystem::temp_directory_path() / ("quillmere-behind-" + std::to_string(::getpid()) + ".png");
    // The letters are switched on again before `failed` is looked at, so the early return does not
    // leave them off.
    for (platform::Component* part : letters) part->SetEnabled(false);
    hooks_.requestCapture(behind.string());
    backend_.RenderNextFrame();
    const std::optional<Failure> failed = Frames(1);
    for (platform::Component* part : letters) part->SetEnabled(true);
    if (failed) return failed;
    std::ifstream file(behind, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    file.close();
    std::error_code ignored;
    // Removed whether or not the picture can be decoded; the process id in its name keeps runs
    // side by side apart.
    std::filesystem::remove(behind, ignored);
    const std::optional<platform::Image> picture = platform::PngWriter::Decode(bytes.str());
    if (!picture) return Failure{"could not take the picture behind " + name};
    // Every pixel of the letters' box against the text's colour laid over
    // it; the least contrast of the best nine in ten (the worst tenth is
    // allowed for an icon or a sparkle passing behind).
    std::vector<double> ratios;
    // The box is cut to whole pixels inside the picture: 10.7 to 20.2 covers 10 to 19. A box
    // wholly outside gives no pixels, which is reported below as off the screen.
    const int x0 = std::max(0, static_cast<int>(inked.min.x));
    const int x1 = std::min(picture->width, static_cast<int>(inked.Max().x));
    const int y0 = std::max(0, static_cast<int>(inked.min.y));
    const int y1 = std::min(picture->height, static_cast<int>(inked.Max().y));
    for (int y = y0; y < y1; ++y) {
        const int row = picture->height - 1 - y;  // the picture's rows run from the top
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &picture->rgba[static_cast<std::size_t>((row * picture->width + x) * 4)];
            const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
            // A half-clear text takes on half of what is behind it: white at alpha 0.5 over black
            // is seen as 0.5 grey, about 5.28:1 and not 21:1.
            const double a = color.a;
            const double back = Luminance(r, g, b);
            const double front =
                Luminance(color.r * a + r * (1.0 - a), color.g * a + g * (1.0 - a), color.b * a + b * (1.0 - a));
            ratios.push_back(ContrastRatio(front, back));
        }
    }
    if (ratios.empty()) return Failure{name + " is off the screen"};
    std::sort(ratios.begin(), ratios.end());
    // The ratios are in ascending order, so 200 pixels skip the lowest 20 and take the one at
    // index 20. With fewer than ten the index is 0, the very lowest.
    const double seen = ratios[ratios.size() / 10];
    // The unrounded ratio is compared: 4.496 fails a demand for 4.5 although the message prints
    // 4.50.
    if (seen < least) {
        char what[96];
        std::snprintf(what, sizeof what, "contrast %.2f:1 against what is behind it", seen);
        return Failure{name + " has " + what};
    }
    return std::nullopt;
}

int ScriptRunner::Run(std::ostream& err) {
    // Set before the first command, since Await writes its prompts through it.
    err_ = &err;
    // The game starts up in its first frame; the script begins once it has.
    if (auto failed = Frames(1)) {
        err << "the game ended before the script began\n";
        return 1;
    }
    // The first failure ends the run, because later lines build on the state the earlier ones
    // left. The command is printed again from its parsed words, without a leading "await", next to
    // its line number in the script.
    for (const ScriptCommand& command : script_.commands) {
        if (const std::optional<Failure> failed = Execute(command)) {
            err << "script line " << command.line << ": " << command.verb;
            for (const std::string& arg : command.args) err << ' ' << arg;
            err << ": " << failed->what << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace quillmere
