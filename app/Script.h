// The headless runner's scripts: one command a line, '#' starts a comment. Parsing checks every
// line before anything runs, so a typo on line 40 stops the run before line 1 plays. App layer.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Press, Move, Release, Drag, Flick, Key, Ads, Shot, Checkpoint, While };
    Kind kind;
    int line = 0;
    // wait: seconds; frames: n; press/move: x y; drag: x1 y1 x2 y2 seconds; flick: x y of each point; while: rounds
    std::vector<double> numbers;
    std::string text;             // tap, while: path; key: name; ads: mode; shot: file; checkpoint: name
    std::vector<ScriptCommand> body;  // while: the lines up to its end
};

struct Script {
    std::vector<ScriptCommand> commands;
};

// The longest stretch of play one wait, frames or drag command may ask for: a day.
constexpr double kMaxScriptSeconds = 24.0 * 60.0 * 60.0;
constexpr double kMaxScriptFrames = kMaxScriptSeconds * 60.0;
// A while block runs at most this many rounds, and blocks nest at most this deep.
constexpr int kMaxWhileRounds = 10000;
constexpr int kMaxWhileDepth = 8;
// A flick (press, moves and release within one frame) goes through 2 to this many points.
constexpr int kMaxFlickPoints = 64;

// A word of a script as an error message shows it: in quotes, at most 80 characters, bytes that
// are not printable written as \xNN, "..." when cut short.
std::string QuoteWord(const std::string& word);

// The script, or nothing with `error` set to "FILE:LINE: what is wrong".
std::optional<Script> ParseScript(const std::string& source, const std::string& fileName, std::string& error);
std::optional<Script> LoadScript(const std::string& path, std::string& error);

}  // namespace app
