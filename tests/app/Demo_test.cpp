// The play command's demo script (content/demo.txt): it reads as a script, and its pictures are
// bare names, so the demo can put them all in its own folder.
#include <gtest/gtest.h>
#include <filesystem>
#include "app/Script.h"
#include "game/scenes/GameScenes.h"

TEST(Demo, ScriptReadsAndNamesItsPicturesWithoutAFolder) {
    std::string error;
    auto script = app::LoadScript(gamescenes::ContentPath("demo.txt"), error);
    ASSERT_TRUE(script) << error;
    int shots = 0;
    for (const app::ScriptCommand& c : script->commands)
        if (c.kind == app::ScriptCommand::Kind::Shot) {
            ++shots;
            EXPECT_EQ(std::filesystem::path(c.text).filename().string(), c.text) << "line " << c.line;
        }
    EXPECT_GE(shots, 8) << "each cleaning step, a decoration dragged, the finish screen, the bonus bar, the menu, the quiz";
}
