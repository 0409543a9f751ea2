/*
 * Runs one level as a terminal game, either key by key or line by line. Both loops turn their
 * input into a word and an argument for Game::Command, which drives the PlaySession and remembers
 * the steps and message of that command; Game::Draw then shows them with the board. So each
 * command must be followed by its Draw before the next one overwrites these. Play loads the level,
 * mutes the console log during the game and picks the loop.
 */
#include "apps/levels/Play.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <istream>
#include <ostream>
#include <sstream>

#include "apps/levels/LevelFile.h"
#include "apps/levels/PlaySession.h"
#include "platform/core/Log.h"

namespace quillmere::levels {

namespace {

const char* const HELP =
    "Keys: arrows or w a s d swipe, h hammer and z zap (then a cell such as c3), x shuffle, u undo, q quit.\n";
const char* const LINE_HELP =
    "Commands, one per line: w a s d (or up left down right) swipe, h CELL hammer, z CELL zap, x shuffle, u undo, q "
    "quit.\n";

// Puts the terminal into key-by-key mode without echo for its lifetime.
class RawTerminal final {
public:
    RawTerminal() {
        // When standard input is not a terminal this fails, active_ stays false, and the
        // destructor leaves the settings alone.
        if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios raw = saved_;
        // Without ICANON bytes arrive before Enter is pressed, and without ECHO typed keys don't
        // spoil the drawing. Without ISIG Ctrl-C arrives as byte 3 instead of a signal, so the key
        // loop can end normally and the destructor restores the terminal.
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
        // A read waits without a time limit until at least one byte is there.
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
    ~RawTerminal() {
        if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }
    // A copy would restore the saved settings a second time, at its own end of life.
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

// A key of the raw terminal: a character, or an arrow as its direction.
struct Key {
    int ch = -1;  // -1 at the end of input
    Direction arrow = Direction::None;
};

// A poll error gives a negative result and so counts as nothing waiting.
bool ByteWaiting(int milliseconds) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    return poll(&fd, 1, milliseconds) > 0;
}

// Returns an int so that byte 255 stays distinct from -1, which stands for both the end of input
// and a read error.
int ReadByte() {
    unsigned char c = 0;
    return read(STDIN_FILENO, &c, 1) == 1 ? c : -1;
}

// Arrow keys arrive as three bytes, Escape, then [ or O, then A to D. A lone Escape is told apart
// by 30 ms of silence after it. The ch field stays 27 for arrows too, so a caller that cares must
// look at arrow before it treats 27 as Escape.
Key ReadKey() {
    Key key;
    key.ch = ReadByte();
    if (key.ch != 27 || !ByteWaiting(30)) return key;
    const int second = ReadByte();
    if (second != '[' && second != 'O') return key;
    switch (ReadByte()) {
    case 'A':
        key.arrow = Direction::Up;
        break;
    case 'B':
        key.arrow = Direction::Down;
        break;
    case 'C':
        key.arrow = Direction::Right;
        break;
    case 'D':
        key.arrow = Direction::Left;
        break;
    default:
        break;
    }
    return key;
}

Direction KeyDirection(char c) {
    switch (c) {
    case 'w':
        return Direction::Up;
    case 'd':
        return Direction::Right;
    case 's':
        return Direction::Down;
    case 'a':
        return Direction::Left;
    default:
        return Direction::None;
    }
}

// One-letter words go through the key table, so "u" gives None here and is left free to mean undo,
// while "up" is a direction.
Direction WordDirection(const std::string& word) {
    if (word.size() == 1) return KeyDirection(word[0]);
    if (word == "up") return Direction::Up;
    if (word == "right") return Direction::Right;
    if (word == "down") return Direction::Down;
    if (word == "left") return Direction::Left;
    return Direction::None;
}

// Joins the session to the screen for both input loops. It holds references, so the session and
// the stream must outlive it.
class Game final {
public:
    Game(PlaySession& session, std::ostream& out, bool colours) : session_(session), out_(out), colours_(colours) {}

    // Carries out one command; false when the player quits.
    bool Command(const std::string& word, const std::string& argument) {
        // Wiped first, so that Draw never shows the result of an earlier command beside the new
        // board.
        message_.clear();
        lastSteps_.clear();
        if (word == "q" || word == "quit") return false;
        if (session_.over()) {
            message_ = "The level is over: q quits.";
            return true;
        }
        if (const Direction d = WordDirection(word); d != Direction::None) {
            lastSteps_ = session_.Swipe(d);
            if (lastSteps_.empty()) message_ = "Nothing moves that way.";
        } else if (word == "u" || word == "undo") {
            if (!session_.Undo())
                message_ = "Nothing to undo.";
            else
                message_ = "Move taken back.";
        } else if (word == "x" || word == "shuffle") {
            session_.UseBooster(Booster::Shuffle, 0);
            message_ = "Shuffled.";
        } else if (word == "h" || word == "hammer" || word == "z" || word == "zap") {
            const bool hammer = word[0] == 'h';
            // A bad cell is caught before the booster is used, so a typing error costs the player
            // nothing.
            const auto cell = session_.ParseCell(argument);
            if (!cell) {
                message_ = "Which cell? Give a column letter and a row number, such as " + session_.CellName(0) + ".";
            } else {
                lastSteps_ = session_.UseBooster(hammer ? Booster::Hammer : Booster::Zap, *cell);
                if (lastSteps_.empty())
                    message_ = std::string(hammer ? "The hammer" : "The zap") + " did nothing there.";
            }
        } else if (word == "?" || word == "help") {
            message_ = "";
            helpWanted_ = true;
        } else {
            message_ = "Unknown command \"" + word + "\".";
        }
        return true;
    }

    // The screen is put together in a string and written in one go, so a half-drawn board is not
    // seen. With clear set, the cursor goes home, the screen is wiped and the help is shown while
    // the level is still open; without it, the help appears just after a help command.
    void Draw(bool clear, const char* help) {
        std::ostringstream screen;
        if (clear) screen << "\x1b[H\x1b[2J";
        const Level& level = session_.level();
        screen << "Level " << (level.levelNumber > 0 ? std::to_string(level.levelNumber) : std::string("?")) << '\n';
        screen << session_.DrawBoard(colours_) << session_.Status();
        if (!lastSteps_.empty()) screen << "Steps:\n" << session_.DescribeSteps(lastSteps_);
        if (!session_.finishSteps().empty()) screen << "Finish:\n" << session_.DescribeSteps(session_.finishSteps());
        if (!message_.empty()) screen << message_ << '\n';
        if (session_.completed()) {
            screen << "Level completed! Score " << level.score << " in " << level.stepCount << " moves.\n";
        } else if (session_.failed()) {
            screen << "No move left: the level is failed. u undoes the last move, a booster may help, q quits.\n";
        } else if (clear || helpWanted_) {
            screen << help;
        }
        helpWanted_ = false;
        out_ << screen.str();
        out_.flush();
    }

private:
    PlaySession& session_;
    std::ostream& out_;
    bool colours_;
    Steps lastSteps_;
    std::string message_;
    bool helpWanted_ = false;
};

int PlayKeys(PlaySession& session, std::ostream& out, bool colours) {
    // Declared first, so it is destroyed last and the terminal is restored on each way out of this
    // function.
    RawTerminal raw;
    Game game(session, out, colours);
    game.Draw(true, HELP);
    while (true) {
        const Key key = ReadKey();
        if (key.ch < 0 || key.ch == 3 || key.ch == 4) break;  // end of input, Ctrl-C, Ctrl-D
        std::string word;
        std::string argument;
        if (key.arrow != Direction::None) {
            word = key.arrow == Direction::Up      ? "up"
                   : key.arrow == Direction::Right ? "right"
                   : key.arrow == Direction::Down  ? "down"
                                                   : "left";
        } else if (key.ch == 27) {
            // Reached by a lone Escape or an escape sequence that is not an arrow; neither is a
            // command.
            continue;
        } else {
            word = std::string(1, static_cast<char>(key.ch));
        }
        // These two keys need a cell, so it is typed here before the command is sent. Echo is off,
        // so this loop prints the characters itself.
        if (word == "h" || word == "z") {
            out << (word == "h" ? "Hammer" : "Zap") << " which cell (such as c3, Enter to use, Esc to cancel)? ";
            out.flush();
            bool cancelled = false;
            while (true) {
                const Key k = ReadKey();
                // Arrow keys cancel as well, since their ch is also 27.
                if (k.ch < 0 || k.ch == 27 || k.ch == 3) {
                    cancelled = true;
                    break;
                }
                if (k.ch == '\r' || k.ch == '\n') break;
                if ((k.ch == 127 || k.ch == 8) && !argument.empty()) {
                    argument.pop_back();
                    // Steps back, overwrites the character with a blank and steps back again,
                    // because a backspace alone moves the cursor without erasing.
                    out << "\b \b";
                } else if (k.ch >= 32 && k.ch < 127) {
                    argument += static_cast<char>(k.ch);
                    out << static_cast<char>(k.ch);
                }
                out.flush();
            }
            if (cancelled) {
                game.Draw(true, HELP);
                continue;
            }
        }
        if (!game.Command(word, argument)) break;
        game.Draw(true, HELP);
        if (session.over()) break;
    }
    out << '\n';
    return 0;
}

int PlayLines(PlaySession& session, std::istream& in, std::ostream& out, bool colours) {
    Game game(session, out, colours);
    game.Draw(false, LINE_HELP);
    // Draw leaves the help out when it does not clear the screen, so it is printed once here at
    // the start.
    out << LINE_HELP;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        std::string argument;
        // A blank line is skipped without a redraw. Words after the second are ignored.
        if (!(words >> word)) continue;
        words >> argument;
        if (!game.Command(word, argument)) break;
        game.Draw(false, LINE_HELP);
        if (session.over()) break;
    }
    return 0;
}

}  // namespace

int Play(const PlayOptions& options, std::istream& in, std::ostream& out, std::ostream& err, bool keys, bool colours) {
    std::string why;
    auto level = LevelFile::ReadLevel(options.path, options.number, &why);
    if (!level) {
        err << why << '\n';
        return 2;
    }
    // The rules' log lines would tear the drawn board apart.
    Log::SetConsole(false);
    PlaySession session(*level, options.seed, options.number);
    const int code = keys ? PlayKeys(session, out, colours) : PlayLines(session, in, out, colours);
    Log::SetConsole(true);
    return code;
}

}  // namespace quillmere::levels
