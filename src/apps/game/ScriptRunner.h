#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

class ScriptedBackend;
class Game;

namespace platform {
class Application;
class FontMetrics;
class FrameLoop;
class Scene;
}  // namespace platform

// A scripted run of the real game: one command per line, "#" starts a
// comment. The commands begin after the game's first frame (its start-up).
//   frames N | wait SECONDS
//   pointer down X Y | pointer move X Y | pointer up       (pixels, origin bottom-left)
//   swipe up|down|left|right|best | play best MAX | key NAME
//   type TEXT                  (typed into the input field that has the keyboard)
//   await-press X Y SECONDS | await-release X Y SECONDS | await-key NAME SECONDS
//       (input from outside, a person or a test driving the real window:
//       each says "awaiting ..." on its own line of standard error, then
//       runs frames until it comes, or fails after SECONDS of real time)
//   click NAME | tap NAME | link URL
//       (the active button or 3D object of that name, looked for in the
//       shown views from the top one down, then anywhere)
//   expect-view VIEW | expect-visible VIEW | expect-hidden VIEW
//   expect-text NAME TEXT ("\n" in TEXT: a line break) | expect-data PATH VALUE
//   expect-texts-fit           (every interface text on the screen is whole:
//                               it fits its rectangle, stays on the screen,
//                               and no picture of its button covers part of it;
//                               and every count drawn in the world stays on the
//                               screen, clear of other counts and of models
//                               of other groups in front of it)
//   expect-contrast NAME RATIO (the interface text NAME stands out from what
//                               is drawn behind it by at least RATIO:1, as
//                               the relative luminance of a picture says; or
//                               the world text so named, or whose words end
//                               in NAME, which may have spaces: "MORE TO GO!")
//   expect-absent NAME         (no active object of that name is shown)
//   await EXPECTATION       (any expect-… above: frames run at the wall
//                            clock's pace until it holds, at most 10 s; for
//                            answers of a server)
//   screenshot FILE.png | trace-steps FILE.jsonl
//   advance-clock SECONDS      (the fake clock of --clock jumps ahead, or back
//                               when negative, without frames; one frame then runs)
struct ScriptCommand {
    int line = 0;
    std::string verb;  // "pointer down", "swipe", "expect-text" ...
    std::vector<std::string> args;  // the words after the verb
    std::string rest;  // everything after the verb's first argument (for texts)
    bool await = false;  // an expectation awaited (see "await")
};

class Script final {
public:
    // The commands; std::nullopt with "line N: why" when a line cannot be read.
    static std::optional<Script> Parse(std::string_view text, std::string* error);
    // Some command takes a picture, so the run needs a renderer.
    bool TakesPictures() const;

    std::vector<ScriptCommand> commands;
};

// Runs a script against the game in `loop`. `capture(path)` asks for the next
// drawn frame to be written as a PNG and returns whether it was;
// `afterFrame(seconds)` runs after every frame (the fake clock).
class ScriptRunner final {
public:
    struct Hooks {
        std::function<void(const std::string& path)> requestCapture;
        std::function<bool()> captureWritten;
        std::function<void(float frameTime)> afterFrame;
        // Moves the fake clock; unset when the run has none.
        std::function<void(double seconds)> advanceClock;
    };

    ScriptRunner(const Script& script, platform::FrameLoop& loop, ScriptedBackend& backend,
                 platform::Application& application, Hooks hooks);

    // 0 when every expectation held; 1 (with the line, the expectation and
    // what was seen on `err`) when one did not.
    int Run(std::ostream& err);

private:
    struct Failure {
        std::string what;
    };
    std::optional<Failure> Execute(const ScriptCommand& command);
    std::optional<Failure> AwaitExpectation(const ScriptCommand& expectation);
    Game* CurrentGame();
    bool Frame();
    std::optional<Failure> Frames(int count);
    std::optional<Failure> Swipe(std::string_view direction);
    std::optional<Failure> PlayBest(int maxSwipes);
    std::optional<Failure> PressAndRelease(float x, float y);
    std::optional<Failure> Await(const ScriptCommand& command);
    std::optional<Failure> Contrast(Game& game, platform::Scene& scene, const std::string& name, double least);
    void WaitForTheBoard();

    const Script& script_;
    platform::FrameLoop& loop_;
    ScriptedBackend& backend_;
    platform::Application& application_;
    Hooks hooks_;
    float pointerX_ = 0.0f;
    float pointerY_ = 0.0f;
    std::function<void()> traceAttach_;
    Game* tracedGame_ = nullptr;
    std::shared_ptr<std::ofstream> trace_;
    std::ostream* err_ = nullptr;  // Run's
    std::shared_ptr<const platform::FontMetrics> fonts_;  // opened by the first expect-texts-fit
};

}  // namespace quillmere
