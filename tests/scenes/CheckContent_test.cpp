// The game's own content folder passes every check that `gravecare check-content` runs: the
// build list, the catalogues, the settings and the level files.
#include <gtest/gtest.h>
#include "game/scenes/GameScenes.h"

TEST(CheckContent, TheGamesContentHasNoProblems) {
    auto errors = gamescenes::CheckContent();
    EXPECT_TRUE(errors.empty()) << errors.front();
}
