/*
 * Tests loaded content against rules the game's code sets on it, and appends one message per
 * breach to a shared error list. The checks of build list, level scenes, quiz and decorations
 * don't depend on each other, so a breach in one leaves the rest to run. Scene names are judged
 * through LevelFileOf, whose empty result marks a name that is no level scene. For decorations,
 * DecorationPlays lists the step sequences a player level can lead to, NeedsOf reduces them to the
 * largest demand, and CheckDecorations compares that with the spots each level file holds.
 */
#include "game/scenes/ContentRules.h"
#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include "game/progression/LevelController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/QuizScene.h"
#include "game/state/ContentFiles.h"

namespace gamescenes {

namespace {

// These paths appear only in messages; files are looked up through the content folder passed in.
const std::string kBuildFile = "content/build.json";
const std::string kLevelsFile = "content/catalogs/levels.json";
const std::string kQuizFile = "content/catalogs/quiz.json";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
// "1 answer", "3 answers".
std::string Count(size_t n, const std::string& thing) { return std::to_string(n) + " " + thing + (n == 1 ? "" : "s"); }
std::string Indexed(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

void CheckBuildList(const std::string& contentDir, const std::vector<std::string>& scenes,
                    std::vector<std::string>& errors) {
    if (scenes.empty()) return;  // the build list's reader has said why
    if (scenes[0] != kFirstScene)
        errors.push_back(kBuildFile + ": scenes[0]: " + Quoted(scenes[0]) + " must be the first scene, " +
                         Quoted(kFirstScene) + ", which opens the game");
    // The size test comes first in both conditions, so scenes[1] is never read from a list of one.
    if (scenes.size() < 2 || LevelFileOf(scenes[1]).empty())
        errors.push_back(kBuildFile + ": scenes[1]: " +
                         (scenes.size() < 2 ? std::string("is missing") : Quoted(scenes[1]) + " is no level scene") +
                         ": the first scene hands over to a level scene, whose menu moves on to the saved level");
    std::map<std::string, size_t> first;
    for (size_t i = 0; i < scenes.size(); ++i) {
        // try_emplace keeps the index of the first listing, so every later copy is reported
        // against that one: with a name at 0, 2 and 3, both 2 and 3 point to scenes[0].
        auto [at, added] = first.try_emplace(scenes[i], i);
        if (!added) {
            errors.push_back(kBuildFile + ": " + Indexed("scenes", i) + ": " + Quoted(scenes[i]) + " is listed twice (" +
                             Indexed("scenes", at->second) + ")");
            // The file behind a repeated name was already looked for at its first listing.
            continue;
        }
        const std::string file = LevelFileOf(scenes[i]);
        std::error_code ec;
        // The error_code overload doesn't throw, so a path that can't be examined is reported like
        // a missing file.
        if (!file.empty() && !std::filesystem::is_regular_file(ContentFile(contentDir, file), ec))
            errors.push_back(kBuildFile + ": " + Indexed("scenes", i) + ": " + Quoted(scenes[i]) + " plays " + file +
                             ", which does not exist");
    }
}

void CheckLevelScenes(const Catalogs& c, std::vector<std::string>& errors) {
    const auto check = [&](const std::vector<LevelData>& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string& scene = list[i].scene.SceneName();
            // An entry without a scene name is passed over here; only a name that is set must lead
            // to a level file.
            if (!scene.empty() && LevelFileOf(scene).empty())
                errors.push_back(kLevelsFile + ": " + Indexed(name, i) + ": scene: " + Quoted(scene) + " is no level scene");
        }
    };
    check(c.levels.normalLevels, "normalLevels");
    check(c.levels.bonusLevels, "bonusLevels");
    const std::string& quiz = c.minigameScene.SceneName();
    if (!quiz.empty() && quiz != kQuizScene)
        errors.push_back(kLevelsFile + ": minigameScene: scene: " + Quoted(quiz) + " is not the quiz scene, " +
                         Quoted(kQuizScene));
}

// The quiz after odd level L (from 3) asks entry (L + 1 - 3) / 2; its buttons show one answer
// each, so an answer past them could never be chosen.
void CheckQuiz(const Catalogs& c, std::vector<std::string>& errors) {
    const int levels = static_cast<int>(c.levels.normalLevels.size());
    // The last odd level decides how many questions are needed. With 8 normal levels it is 7, so
    // needed is 3: levels 3, 5 and 7 ask entries 0, 1 and 2. With no levels it is -1 and nothing
    // is needed.
    const int lastQuizLevel = levels % 2 ? levels : levels - 1;
    const int needed = lastQuizLevel >= 3 ? (lastQuizLevel - 1) / 2 : 0;
    const int held = static_cast<int>(c.quiz.wsiData.size());
    // The first level left without a question follows from the entry rule turned round: with 2
    // questions held, level 2 * 2 + 3 = 7 asks the absent wsiData[2].
    if (held < needed)
        errors.push_back(kQuizFile + ": wsiData: holds " + Count(static_cast<size_t>(held), "question") + ", the quizzes need " +
                         std::to_string(needed) + ": the one after level " + std::to_string(2 * held + 3) + " asks " +
                         Indexed("wsiData", static_cast<size_t>(held)));
    for (size_t i = 0; i < c.quiz.wsiData.size(); ++i) {
        const size_t answers = c.quiz.wsiData[i].ans.size();
        if (answers > 0 && answers < kQuizFewestAnswers)
            errors.push_back(kQuizFile + ": " + Indexed("wsiData", i) + ": ans: holds " + Count(answers, "answer") +
                             "; a question needs at least " + std::to_string(kQuizFewestAnswers));
        if (answers > kQuizAnswerButtons)
            errors.push_back(kQuizFile + ": " + Indexed("wsiData", i) + ": ans: holds " + Count(answers, "answer") +
                             "; the quiz shows " + Count(kQuizAnswerButtons, "answer button"));
    }
}

// What the decoration steps of one level need at most in a single play.
struct DecorationNeeds {
    size_t flowers = 0;
    size_t candles = 0;
    // A flag is enough, because CheckDecorations asks for a fixed number of special spots however
    // many special steps there are.
    bool special = false;
};

DecorationNeeds NeedsOf(const CleaningLevel& level, const std::vector<int>& playerLevels) {
    DecorationNeeds needs;
    for (int playerLevel : playerLevels)
        for (const std::vector<int>& play : DecorationPlays(level.lastStepIndex, playerLevel)) {
            size_t flowers = 0, candles = 0;
            for (int step : play) {
                // Decoration steps are numbered from 3, so step 3 reads entry 0 and step 5 entry
                // 2. The list of kinds must reach as far as the highest step any play contains.
                const std::string& kind = level.decorations.steps[static_cast<size_t>(step - 3)];
                flowers += kind == "flower";
                candles += kind == "candle";
                needs.special = needs.special || kind == "special";
            }
            // The maximum is taken per kind across plays, not summed, since a level is played one
            // way at a time. With kinds flower, flower, candle, the plays {3, 4} and {3, 5} give 2
            // flowers and 1 candle, though no single play needs both.
            needs.flowers = std::max(needs.flowers, flowers);
            needs.candles = std::max(needs.candles, candles);
        }
    return needs;
}

void CheckDecorations(const Catalogs& c, const std::vector<CleaningLevel>& levels, std::vector<std::string>& errors) {
    // The player level each level file is played at: normal level i at i + 1; a special level
    // (or a file no catalogue names) at any level from 3, of which 3, 5 and 7 stand for all.
    std::map<std::string, std::vector<int>> playedAt;
    // Keys carry the "content/" prefix because they are matched against level.file. A file named
    // by several entries collects the player levels of all of them, and its needs cover every one.
    for (size_t i = 0; i < c.levels.normalLevels.size(); ++i)
        playedAt["content/" + LevelFileOf(c.levels.normalLevels[i].scene.SceneName())].push_back(static_cast<int>(i) + 1);
    for (const LevelData& special : c.levels.bonusLevels)
        for (int playerLevel : {3, 5, 7}) playedAt["content/" + LevelFileOf(special.scene.SceneName())].push_back(playerLevel);
    const size_t items = c.specialItems.SpItemData.size();
    for (const CleaningLevel& level : levels) {
        auto at = playedAt.find(level.file);
        const DecorationNeeds needs = NeedsOf(level, at != playedAt.end() ? at->second : std::vector<int>{3, 5, 7});
        const DecorationDef& d = level.decorations;
        // Reports a shortage only; spare spots are fine, and a kind no play uses needs 0 and never
        // fails.
        const auto spots = [&](const char* field, size_t held, size_t needed, const std::string& what) {
            if (held < needed)
                errors.push_back(level.file + ": decorations." + field + ": holds " + Count(held, "spot") +
                                 "; its decoration steps place up to " + Count(needed, what));
        };
        spots("flowerSpots", d.flowerSpots.size(), needs.flowers, "flower");
        spots("candleSpots", d.candleSpots.size(), needs.candles, "candle");
        // The special spots and spIndex matter only if some play reaches a special step.
        if (!needs.special) continue;
        spots("specialSpots", d.specialSpots.size(), 2, "special item");
        // A negative spIndex turns into a huge unsigned value in the cast, so this one comparison
        // catches both ends of the range.
        if (static_cast<size_t>(d.spIndex) >= items)
            errors.push_back(level.file + ": decorations.spIndex: " + std::to_string(d.spIndex) + " is outside SpItemData (" + Count(items, "item") + ")");
    }
}

}  // namespace

// Returns at least one play, which may be empty. With lastStepIndex not 0, maxSteps 5 at player
// level 7 gives {3, 4} and {3, 5}, while maxSteps 4 gives just {3}. With lastStepIndex 0, step 3
// is left out, and maxSteps 4 at level 6 gives {4}.
std::vector<std::vector<int>> DecorationPlays(int lastStepIndex, int playerLevel) {
    const int maxSteps = LevelController::MaxStepsFor(playerLevel, lastStepIndex);
    std::vector<int> before;
    if (lastStepIndex != 0 && maxSteps > 3) before.push_back(3);
    // The final step follows while the level has a slot for it (the step controller's NextStep).
    const bool final = maxSteps > 3 + static_cast<int>(before.size());
    if (!final) return {before};
    std::vector<std::vector<int>> plays;
    // Up to player level 6 the final step is 4; above that it is either 4 or 5, so each becomes a
    // play of its own and they never occur together.
    for (int step : playerLevel <= 6 ? std::vector<int>{4} : std::vector<int>{4, 5}) {
        plays.push_back(before);
        plays.back().push_back(step);
    }
    return plays;
}

void CheckContentRules(const std::string& contentDir, const Catalogs& catalogs,
                       const std::vector<std::string>& buildList, const std::vector<CleaningLevel>& levels,
                       std::vector<std::string>& errors) {
    CheckBuildList(contentDir, buildList, errors);
    CheckLevelScenes(catalogs, errors);
    CheckQuiz(catalogs, errors);
    CheckDecorations(catalogs, levels, errors);
}

}  // namespace gamescenes
