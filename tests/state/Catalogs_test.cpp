// The authored catalogues: the game's own content loads clean, and broken content is reported
// with file, entry and field instead of being half-used.
#include <gtest/gtest.h>
#include <algorithm>
#include "engine/scene/SceneManager.h"
#include "game/state/Catalogs.h"
#include "game/state/SaveState.h"

TEST(Catalogs, TheGamesContentLoadsWithoutErrors) {
    std::vector<std::string> errors;
    engine::SceneSystem scenes;
    ASSERT_EQ(scenes.LoadBuildList(GC_CONTENT_DIR "/build.json"), "");
    auto c = Catalogs::Load(GC_CONTENT_DIR, scenes.buildList, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GE(c->scrape.scrapeData.size(), 2u);
    // Reach: 1 where the entry names none, and one factor per entry of both lists.
    EXPECT_EQ(c->scrape.reach.Owned(0), 1.0f);
    EXPECT_GT(c->scrape.reach.Owned(1), 1.0f);
    EXPECT_EQ(c->water.reach.video.size(), c->water.waterDataRV.size());
    EXPECT_EQ(c->brush.reach.Owned(99), 1.0f);
    EXPECT_GE(c->flowers.flowersData.size(), 4u);
    EXPECT_LE(c->candles.candlesData.size(), static_cast<size_t>(SaveState::kItemCount));
    ASSERT_FALSE(c->levels.normalLevels.empty());
    const SceneField& scene = c->levels.normalLevels[0].scene;
    EXPECT_EQ(static_cast<const std::string&>(scene), "Level01");
    EXPECT_EQ(static_cast<int>(scene), 1);
    // The quiz scene is named by its own entry, as the level flow loads it.
    EXPECT_EQ(c->minigameScene.SceneName(), "Quiz");
    EXPECT_EQ(c->minigameScene.SceneIndex(), scenes.IndexOf("Quiz"));
    for (const WSIData& q : c->quiz.wsiData) EXPECT_LT(q.rightAnsIndex, static_cast<int>(q.ans.size()));
}

TEST(Catalogs, BrokenContentIsReportedByFileEntryAndField) {
    std::vector<std::string> errors;
    Catalogs::Load(GC_TEST_DATA_DIR "/catalogs-broken", {"Boot", "Level01"}, errors);
    const char* expected[] = {
        "content/catalogs/tools.json: scrapeData: holds 1 entries; it must hold 2 to 30",
        "content/catalogs/tools.json: scrapeData[0]: karmaPtsReq: must be a whole number from 0 to 1000000",
        "content/catalogs/tools.json: scrapeData[0]: icon: \"art/none.png\" does not exist",
        "content/catalogs/tools.json: scrapeDataRV[0]: icon: \"../../etc/passwd\" must be a path inside the content folder",
        "content/catalogs/tools.json: scrapeData[0]: reach: must be a number from 0.5 to 2 (1: the step's own brush)",
        "content/catalogs/tools.json: scrapeDataRV[0]: reach: must be a number from 0.5 to 2 (1: the step's own brush)",
        "content/catalogs/tools.json: brushData: holds 0 entries; it must hold 2 to 30",
        "content/catalogs/tools.json: water: must be an object",
        "content/catalogs/decorations.json: not valid JSON",
        "content/catalogs/specialItems.json: the file cannot be opened",
        "content/catalogs/quiz.json: wsiData[0]: rightAnsIndex: must name one of its 2 answers",
        "content/catalogs/levels.json: normalLevels[0]: scene: \"Level99\" is not in the build list",
    };
    for (const char* line : expected)
        EXPECT_NE(std::find(errors.begin(), errors.end(), line), errors.end()) << "missing: " << line;
}

// Thirty levels lead to a quiz after every odd one from the third: each of those quizzes has its
// own question, of three or four answers (the quiz scene has four buttons).
TEST(Catalogs, EveryQuizOfTheSeasonHasItsOwnQuestion) {
    std::vector<std::string> errors;
    engine::SceneSystem scenes;
    ASSERT_EQ(scenes.LoadBuildList(GC_CONTENT_DIR "/build.json"), "");
    auto c = Catalogs::Load(GC_CONTENT_DIR, scenes.buildList, errors);
    const int levels = std::max(30, static_cast<int>(c->levels.normalLevels.size()));
    for (int playerLevel = 4; playerLevel <= levels; playerLevel += 2)
        EXPECT_LT((playerLevel - 3) / 2, static_cast<int>(c->quiz.wsiData.size())) << "the quiz at player level " << playerLevel;
    for (size_t i = 0; i < c->quiz.wsiData.size(); ++i) {
        const size_t n = c->quiz.wsiData[i].ans.size();
        EXPECT_TRUE(n == 3 || n == 4) << "question " << i << " has " << n << " answers";
    }
}
