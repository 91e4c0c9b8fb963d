/*
 * Turns the catalogues into plain counts, then holds a player record to them. KeepWithinBounds
 * edits the record in place, field by field, and collects one line of text per change. The levels
 * come before the scene index, whose upper limit is the unlocked level already corrected. AddKarma
 * stands apart and keeps a sum within the int range.
 */
#include "game/state/RecordBounds.h"
#include <algorithm>
#include <cstdint>
#include <limits>
#include "game/state/Catalogs.h"

RecordBounds RecordBounds::Of(const Catalogs& c) {
    auto count = [](const auto& list) { return static_cast<int>(list.size()); };
    return {count(c.levels.normalLevels), count(c.levels.bonusLevels), count(c.scrape.scrapeData),
            count(c.brush.brushData), count(c.water.waterData)};
}

namespace {

// Clamps one field at a time and keeps a line for each one it moved.
struct Mover {
    std::vector<std::string> lines;

    void Within(const char* name, int& field, int low, int high, const std::string& why) {
        // std::clamp needs low not above high, so an inverted range collapses to low.
        const int kept = std::clamp(field, low, std::max(low, high));
        if (kept == field) return;
        lines.push_back(std::string("the record's ") + name + " " + std::to_string(field) + " " + why + "; it is now " +
                        std::to_string(kept));
        field = kept;
    }
};

}  // namespace

std::vector<std::string> KeepWithinBounds(SaveState& s, const RecordBounds& b) {
    Mover m;
    constexpr int kMax = std::numeric_limits<int>::max();
    const std::string levels = "is past the " + std::to_string(b.normalLevels) + " levels";
    // One past the last level is the resting state: every grave cleaned.
    m.Within("levelUnlocked", s.levelUnlocked, 1, b.normalLevels > 0 ? b.normalLevels + 1 : kMax,
             s.levelUnlocked < 1 ? "is below the first level" : levels);
    m.Within("playerLevel", s.playerLevel, 1, b.normalLevels > 0 ? b.normalLevels + 1 : kMax,
             s.playerLevel < 1 ? "is below the first level" : levels);
    // Must follow the levelUnlocked step: with 10 levels, a stored 50 has become 11 there, so a
    // scene index of 20 becomes 10 here. That step leaves at least 1, which keeps this upper limit
    // from going negative.
    m.Within("loadSceneIndex", s.loadSceneIndex, 0, s.levelUnlocked - 1,
             s.loadSceneIndex < 0 ? "is below the first level" : "is a level not yet unlocked");
    m.Within("karmaPts", s.karmaPts, 0, kMax, "is negative");
    const auto tool = [&](const char* name, int& field, int count) {
        if (count <= 0) return;
        m.Within(name, field, 0, count - 1,
                 field < 0 ? "is negative" : "is past the catalogue's " + std::to_string(count) + " tools");
    };
    tool("selectedScrape", s.selectedScrape, b.scrapes);
    tool("selectedBrush", s.selectedBrush, b.brushes);
    tool("selectedHose", s.selectedHose, b.hoses);
    // A bad index goes to 0, not to the nearest end, and the record also leaves bonus play. The
    // line is built first because it quotes both old values.
    if (b.bonusLevels > 0 && (s.selectedBonusLev < 0 || s.selectedBonusLev >= b.bonusLevels)) {
        m.lines.push_back("the record's selectedBonusLev " + std::to_string(s.selectedBonusLev) + " is not one of the " +
                          std::to_string(b.bonusLevels) + " special levels; it is now 0" +
                          (s.isBonusLevel ? " and the special level is left for the normal one" : ""));
        s.selectedBonusLev = 0;
        s.isBonusLevel = false;
    }
    for (size_t i = 0; i < s.bonusAdCount.size(); ++i) {
        int& count = s.bonusAdCount[i];
        if (count < 0) m.Within(("bonusAdCount[" + std::to_string(i) + "]").c_str(), count, 0, kMax, "is negative");
    }
    return std::move(m.lines);
}

int AddKarma(int balance, int amount) {
    // Summed in 64 bits so that 2147483647 plus 1 is clamped back to 2147483647 instead of
    // overflowing.
    const int64_t sum = static_cast<int64_t>(balance) + amount;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
