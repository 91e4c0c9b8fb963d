// The settings file: https addresses only, and every refusal names the file and the field.
#include <gtest/gtest.h>
#include "game/services/GameSettings.h"
#include "game/scenes/GameScenes.h"

// Feeds settings text to the parser and checks both what survives and what is reported. A refused
// field stays empty while the others are still taken, and each refusal adds one line to the
// caller's error list. The last test loads the real content file through the same class.
TEST(GameSettings, TakesHttpsAddressesAndRefusesEverythingElseByName) {
    std::vector<std::string> errors;
    GameSettings s = GameSettings::Parse(
        R"({"privacyPolicyLink": "https://a.example/pp", "termsOfUseLink": "http://a.example/tou", "storeLink": "file:///etc/passwd"})",
        "settings.json", errors);
    EXPECT_EQ(s.privacyPolicyLink, "https://a.example/pp");
    EXPECT_EQ(s.termsOfUseLink, "");
    EXPECT_EQ(s.storeLink, "");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], R"(settings.json: field "termsOfUseLink": "http://a.example/tou" is not an https address; the link is left empty)");
    EXPECT_NE(errors[1].find(R"(field "storeLink")"), std::string::npos);

    errors.clear();
    // One good value in no field at all: each of the three fields fails in its own way.
    GameSettings::Parse(R"({"privacyPolicyLink": 5, "termsOfUseLink": "https://x y"})", "s.json", errors);
    ASSERT_EQ(errors.size(), 3u) << "a number, an address with a space, a missing field";
    EXPECT_NE(errors[2].find(R"(s.json: field "storeLink" is missing)"), std::string::npos);

    errors.clear();
    GameSettings::Parse("{ not json", "s.json", errors);
    // Text that is not JSON gives a single error, not one per field.
    EXPECT_EQ(errors.size(), 1u);
}

TEST(GameSettings, TheShippedFileIsClean) {
    std::vector<std::string> errors;
    GameSettings s = GameSettings::Load(gamescenes::ContentPath(GameSettings::kFileName), errors);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(s.privacyPolicyLink.empty());
    EXPECT_FALSE(s.termsOfUseLink.empty());
    EXPECT_FALSE(s.storeLink.empty());
}
