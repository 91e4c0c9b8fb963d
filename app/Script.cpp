/*
 * Turns the text of a headless script into a list of commands, or into one error message and
 * nothing else. LoadScript reads the whole file and hands it to ParseScript, which cuts a line at
 * its '#', splits it into words, finds the first word in the kShapes table, and checks the word
 * count, then the numbers, then their ranges. While blocks wait on a stack until their end line
 * moves them into the block or script around them. The first fault ends the parse, so a caller
 * never gets half a script.
 */
#include "app/Script.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace {

// Any run of white space parts two words, so tabs, indentation and the '\r' of a Windows line end
// drop out. There is no quoting: a path or name with a space in it becomes two words and fails the
// count.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be the number: "1.5s" stops short of the end and is refused. from_chars also
// reads "inf" and "nan"; isfinite turns them away, because a NaN would slip through range checks
// of the form "below 0 or above the limit".
bool ParseNumber(const std::string& word, double& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

struct Shape {
    const char* name;
    ScriptCommand::Kind kind;
    int numbers;   // how many numbers follow (a flick: its points' pairs, however many)
    bool text;     // one word follows instead
    const char* usage;
};

// One row gives a command's spelling and the word count it must have: drag has 5 numbers, so its
// line has 6 words. while and end have no row, since they change the stack of open blocks and are
// handled before the lookup.
constexpr Shape kShapes[] = {
    {"wait", ScriptCommand::Kind::Wait, 1, false, "wait SECONDS"},
    {"frames", ScriptCommand::Kind::Frames, 1, false, "frames N"},
    {"tap", ScriptCommand::Kind::Tap, 0, true, "tap PATH"},
    {"press", ScriptCommand::Kind::Press, 2, false, "press X Y"},
    {"move", ScriptCommand::Kind::Move, 2, false, "move X Y"},
    {"release", ScriptCommand::Kind::Release, 0, false, "release"},
    {"drag", ScriptCommand::Kind::Drag, 5, false, "drag X1 Y1 X2 Y2 SECONDS"},
    {"flick", ScriptCommand::Kind::Flick, 0, false, "flick X1 Y1 X2 Y2 [X Y ...]"},
    {"key", ScriptCommand::Kind::Key, 0, true, "key NAME"},
    {"ads", ScriptCommand::Kind::Ads, 0, true, "ads ready|none|fail|real"},
    {"shot", ScriptCommand::Kind::Shot, 0, true, "shot FILE.png"},
    {"checkpoint", ScriptCommand::Kind::Checkpoint, 0, true, "checkpoint NAME"},
};

}  // namespace

// The limit counts bytes of the word, not of the result: an "é" in UTF-8 uses two of the 80 and
// prints as \xc3\xa9. A word of exactly 80 bytes ends the loop first and gets no "...".
std::string QuoteWord(const std::string& word) {
    constexpr size_t kShown = 80;
    static const char* const kHex = "0123456789abcdef";
    std::string quoted = "\"";
    size_t shown = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        if (shown == kShown) return quoted + "...\"";
        // A plain char may be signed; without the cast a byte such as 0xc3 could be negative and
        // index kHex before its start.
        const auto c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f) {
            quoted += static_cast<char>(c);
        } else {
            quoted += "\\x";
            quoted += kHex[c >> 4];
            quoted += kHex[c & 15];
        }
        ++shown;
    }
    return quoted + "\"";
}

std::optional<Script> ParseScript(const std::string& source, const std::string& fileName, std::string& error) {
    Script script;
    // The while blocks still open, innermost last; a line goes into the innermost one's body.
    std::vector<ScriptCommand> open;
    std::istringstream in(source);
    std::string line;
    // The count sits in the loop header, so blank and comment lines, which leave by continue,
    // still move it and the messages name the true line.
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto words = Words(line);
        if (words.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = fileName + ":" + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        // This reference stays good until the push at the loop's end: only the while and end
        // branches change the stack, and both continue first.
        std::vector<ScriptCommand>& into = open.empty() ? script.commands : open.back().body;
        if (words[0] == "while") {
            double rounds = 0;
            if (words.size() != 3) return fail("expected \"while PATH ROUNDS\"");
            if (!ParseNumber(words[2], rounds)) return fail(QuoteWord(words[2]) + " is not a number");
            if (rounds < 1 || rounds > kMaxWhileRounds || rounds != std::floor(rounds))
                return fail("while takes a whole number of rounds from 1 to " + std::to_string(kMaxWhileRounds));
            // Tested before the push, so eight blocks may be open and the ninth is refused.
            if (static_cast<int>(open.size()) == kMaxWhileDepth)
                return fail("while blocks nest at most " + std::to_string(kMaxWhileDepth) + " deep");
            open.push_back(ScriptCommand{ScriptCommand::Kind::While, number, {rounds}, words[1], {}});
            continue;
        }
        if (words[0] == "end") {
            if (words.size() != 1) return fail("expected \"end\"");
            if (open.empty()) return fail("end without a while");
            // The block has to leave the stack before its destination is chosen, since only then
            // is the top of the stack its parent.
            ScriptCommand block = std::move(open.back());
            open.pop_back();
            (open.empty() ? script.commands : open.back().body).push_back(std::move(block));
            continue;
        }
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes)
            if (words[0] == s.name) shape = &s;
        if (!shape) return fail("unknown command " + QuoteWord(words[0]));
        // A flick goes through any number of points from two on, two numbers each.
        const bool flick = shape->kind == ScriptCommand::Kind::Flick;
        // A flick takes its count from the line itself, so the test below rests on the flick's own
        // rule: "flick 0.1 0.5 0.9 0.5" gives 4 numbers, two points, and a fifth number alone
        // would be odd and refused.
        const size_t numbers = flick ? words.size() - 1 : static_cast<size_t>(shape->numbers);
        if (words.size() != 1 + numbers + (shape->text ? 1 : 0) || (flick && (numbers < 4 || numbers % 2 != 0)))
            return fail("expected \"" + std::string(shape->usage) + "\"");
        if (flick && numbers > 2 * static_cast<size_t>(kMaxFlickPoints))
            return fail("a flick goes through at most " + std::to_string(kMaxFlickPoints) + " points");
        ScriptCommand command{shape->kind, number, {}, {}, {}};
        for (size_t i = 0; i < numbers; ++i) {
            double value = 0;
            if (!ParseNumber(words[1 + i], value)) return fail(QuoteWord(words[1 + i]) + " is not a number");
            command.numbers.push_back(value);
        }
        if (shape->text) command.text = words[1];
        switch (shape->kind) {
            case ScriptCommand::Kind::Wait:
                if (command.numbers[0] < 0) return fail("a wait cannot be negative");
                // The messages here and below spell out 86400 and 5184000, while the limits come
                // from constants in the header; change them together.
                if (command.numbers[0] > kMaxScriptSeconds) return fail("a wait is at most a day (86400 seconds)");
                break;
            case ScriptCommand::Kind::Frames:
                if (command.numbers[0] < 0 || command.numbers[0] != std::floor(command.numbers[0]))
                    return fail("frames takes a whole number of frames");
                if (command.numbers[0] > kMaxScriptFrames) return fail("frames is at most a day of play (5184000)");
                break;
            case ScriptCommand::Kind::Press:
            case ScriptCommand::Kind::Move:
            case ScriptCommand::Kind::Drag:
            case ScriptCommand::Kind::Flick:
                // Only a drag's first four numbers are positions; the fifth is its seconds and may
                // be above 1.
                for (size_t i = 0; i < (flick ? numbers : std::min<size_t>(numbers, 4)); ++i)
                    if (command.numbers[i] < 0 || command.numbers[i] > 1)
                        return fail("screen positions are fractions from 0 to 1");
                if (shape->kind == ScriptCommand::Kind::Drag &&
                    (command.numbers[4] < 0 || command.numbers[4] > kMaxScriptSeconds))
                    return fail("a drag takes from 0 seconds to a day (86400 seconds)");
                break;
            case ScriptCommand::Kind::Ads:
                if (command.text != "ready" && command.text != "none" && command.text != "fail" && command.text != "real")
                    return fail("ads takes ready, none, fail or real");
                break;
            default:
                break;
        }
        into.push_back(std::move(command));
    }
    if (!open.empty()) {
        // With several blocks open, the innermost one's while line is named.
        error = fileName + ":" + std::to_string(open.back().line) + ": while without an end";
        return std::nullopt;
    }
    return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": the script is not a readable file" + (ec ? " (" + ec.message() + ")" : "");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": the script cannot be opened";
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file passes through as empty text and gives a script with no commands, not an
    // error.
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": the script could not be read to its end";
        return std::nullopt;
    }
    return ParseScript(text.str(), path, error);
}

}  // namespace app
