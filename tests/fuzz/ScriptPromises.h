// What the script reader promises of every script it accepts, checked by the script fuzz target
// on every input it accepts and by the test suite on the example scripts. Kept to exactly what
// the reader holds: a check stricter than the reader stops the fuzzer on a script the game plays,
// a looser one lets a reader fault through.
#pragma once
#include <cmath>
#include <string>
#include <vector>
#include "app/Script.h"

namespace app {

namespace promises {

inline bool Whole(double n) { return std::isfinite(n) && n == std::floor(n); }
inline bool Within(double n, double low, double high) { return n >= low && n <= high; }

inline int NumbersOf(ScriptCommand::Kind kind) {
    using Kind = ScriptCommand::Kind;
    switch (kind) {
        case Kind::Wait:
        case Kind::Frames:
        case Kind::While: return 1;
        case Kind::Press:
        case Kind::Move: return 2;
        case Kind::Drag: return 5;
        default: return 0;
    }
}

inline bool TakesWord(ScriptCommand::Kind kind) {
    using Kind = ScriptCommand::Kind;
    return kind == Kind::Tap || kind == Kind::Key || kind == Kind::Ads || kind == Kind::Shot ||
           kind == Kind::Checkpoint || kind == Kind::While;
}

// One word as the reader splits a line: something, with no blank and no comment in it.
inline bool IsWord(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c == '#' || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return false;
    return true;
}

// `depth`: how many while blocks hold these commands; `lastLine`: the line read before them.
inline std::string Broken(const std::vector<ScriptCommand>& commands, int depth, int& lastLine) {
    using Kind = ScriptCommand::Kind;
    for (const ScriptCommand& c : commands) {
        const std::string at = "line " + std::to_string(c.line) + ": ";
        if (c.line <= lastLine) return at + "lines out of reading order (after line " + std::to_string(lastLine) + ")";
        lastLine = c.line;
        if (c.kind == Kind::Flick) {
            // A flick: two to kMaxFlickPoints points, each a pair of screen fractions.
            if (c.numbers.size() < 4 || c.numbers.size() % 2 != 0 || c.numbers.size() > 2 * kMaxFlickPoints)
                return at + "a flick that is not two to " + std::to_string(kMaxFlickPoints) + " points";
        } else if (static_cast<int>(c.numbers.size()) != NumbersOf(c.kind)) {
            return at + "wrong count of numbers";
        }
        for (double n : c.numbers)
            if (!std::isfinite(n)) return at + "a number that is not finite";
        if (TakesWord(c.kind) ? !IsWord(c.text) : !c.text.empty()) return at + "a word where none belongs, or none where one does";
        if (c.kind != Kind::While && !c.body.empty()) return at + "lines under a command that is no while";
        const std::vector<double>& n = c.numbers;
        switch (c.kind) {
            case Kind::Wait:
                if (!Within(n[0], 0, kMaxScriptSeconds)) return at + "a wait outside a day";
                break;
            case Kind::Frames:
                if (!Whole(n[0]) || !Within(n[0], 0, kMaxScriptFrames)) return at + "frames outside a day";
                break;
            case Kind::Flick:
                for (double v : n)
                    if (!Within(v, 0, 1)) return at + "a position off the screen";
                break;
            case Kind::Press:
            case Kind::Move:
            case Kind::Drag:
                for (size_t i = 0; i < 4 && i < n.size(); ++i)
                    if (!Within(n[i], 0, 1)) return at + "a position off the screen";
                if (c.kind == Kind::Drag && !Within(n[4], 0, kMaxScriptSeconds)) return at + "a drag outside a day";
                break;
            case Kind::Ads:
                if (c.text != "ready" && c.text != "none" && c.text != "fail" && c.text != "real") return at + "an unknown ads mode";
                break;
            case Kind::While:
                if (!Whole(n[0]) || !Within(n[0], 1, kMaxWhileRounds)) return at + "while rounds out of bounds";
                // This block's lines sit one block deeper than the block itself.
                if (depth + 1 > kMaxWhileDepth) return at + "while blocks nested deeper than the reader allows";
                if (std::string broken = Broken(c.body, depth + 1, lastLine); !broken.empty()) return broken;
                break;
            default:
                break;
        }
    }
    return "";
}

}  // namespace promises

// Empty when the script keeps every promise of the reader, else the first one it breaks.
inline std::string BrokenScriptPromise(const Script& script) {
    int lastLine = 0;
    return promises::Broken(script.commands, 0, lastLine);
}

}  // namespace app
