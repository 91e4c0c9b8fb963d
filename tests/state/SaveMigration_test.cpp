// Migration of a stored record's arrays to the current sizes: older, newer, empty and
// inconsistent records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/SaveHelper.h"
#include "game/state/SaveMigration.h"

namespace {

// Gives true, false, true, true, false, true and so on. The uneven pattern reveals entries that
// were shifted or filled in rather than copied.
std::vector<bool> Pattern(size_t count) {
    std::vector<bool> entries(count);
    for (size_t i = 0; i < count; ++i) entries[i] = i % 3 != 1;
    return entries;
}

// Counting from 1 keeps 0 out of the entries, so a copied count can't be mistaken for the 0 that
// fills a missing one.
std::vector<int> Counts(size_t count) {
    std::vector<int> entries(count);
    for (size_t i = 0; i < count; ++i) entries[i] = static_cast<int>(i) + 1;
    return entries;
}

// UpdateCompensate changes the stored record in place, which is why it is taken by value and
// returned. The second record is reset to defaults on the way: its 3 entries become 30 and its 77
// points become 0, whatever it held before.
SaveState Migrated(SaveState stored) {
    SaveState newstate;
    newstate.karmaPts = 77;  // a leftover from an earlier run must not matter
    newstate.scrapeUnlocked.assign(3, true);
    UpdateCompensate(stored, newstate);
    EXPECT_EQ(newstate.scrapeUnlocked.size(), 30u);
    EXPECT_EQ(newstate.karmaPts, 0);
    return stored;
}

}  // namespace

TEST(SaveMigration, OwnershipArraysComeToThirtyEntries) {
    auto member = &SaveState::flowersUnlocked;
    for (size_t storedSize : {0u, 1u, 10u, 30u, 40u}) {
        SaveState stored;
        stored.*member = Pattern(storedSize);
        const SaveState migrated = Migrated(stored);

        std::vector<bool> expected(30, false);
        // With 10 stored entries, 0 to 9 are copied and 10 to 29 stay false; with 40, the last ten
        // are dropped.
        for (size_t i = 0; i < std::min<size_t>(storedSize, 30); ++i) expected[i] = Pattern(storedSize)[i];
        if (storedSize == 0) expected[0] = true;  // an empty array gets a new player's first item
        EXPECT_EQ(migrated.*member, expected) << storedSize << " stored entries";
    }
}

TEST(SaveMigration, EveryOwnershipArrayIsMigrated) {
    SaveState stored;
    for (auto member : {&SaveState::scrapeUnlocked, &SaveState::brushUnlocked, &SaveState::hoseUnlocked,
                        &SaveState::flowersUnlocked, &SaveState::candlesUnlocked}) {
        // The false in front matters: only an empty array is given the first item, so a stored
        // false at index 0 has to stay false.
        stored.*member = {false, true};
    }
    const SaveState migrated = Migrated(stored);
    for (auto member : {&SaveState::scrapeUnlocked, &SaveState::brushUnlocked, &SaveState::hoseUnlocked,
                        &SaveState::flowersUnlocked, &SaveState::candlesUnlocked}) {
        ASSERT_EQ((migrated.*member).size(), 30u);
        EXPECT_FALSE((migrated.*member)[0]);
        EXPECT_TRUE((migrated.*member)[1]);
    }
}

TEST(SaveMigration, BonusArraysFollowBonusLevUnlocked) {
    struct Case {
        size_t levels, counts;
    };
    // Counts shorter than levels (a damaged record) take 0 for the missing ones; counts beyond
    // the levels present are dropped with their levels.
    for (Case c : {Case{20, 20}, Case{5, 5}, Case{25, 25}, Case{20, 3}, Case{20, 0}, Case{4, 20}, Case{0, 20}}) {
        SaveState stored;
        stored.bonusLevUnlocked = Pattern(c.levels);
        stored.bonusAdCount = Counts(c.counts);
        const SaveState migrated = Migrated(stored);

        // The sizes are asserted first because the loop below indexes all 20 entries of both
        // arrays.
        ASSERT_EQ(migrated.bonusLevUnlocked.size(), 20u);
        ASSERT_EQ(migrated.bonusAdCount.size(), 20u);
        for (size_t i = 0; i < 20; ++i) {
            // With 20 levels and 3 counts, entries 0 to 2 keep 1, 2 and 3 and the rest are 0. With
            // 4 levels and 20 counts, entries 4 to 19 are false and 0.
            const bool copied = i < c.levels;
            // Testing copied first keeps the index inside the pattern, which has only c.levels
            // entries.
            EXPECT_EQ(migrated.bonusLevUnlocked[i], copied && Pattern(c.levels)[i]) << c.levels << "/" << i;
            EXPECT_EQ(migrated.bonusAdCount[i], copied && i < c.counts ? static_cast<int>(i) + 1 : 0)
                << c.levels << " levels, " << c.counts << " counts, entry " << i;
        }
    }
}

TEST(SaveMigration, OtherFieldsAreUntouched) {
    SaveState stored;
    stored.karmaPts = 1234;
    stored.playerLevel = 9;
    stored.musicOn = false;
    // Kept as it is, although it lies beyond the 20 bonus entries: migration resizes arrays and
    // does not adjust selections.
    stored.selectedBonusLev = 25;
    stored.scrapeUnlocked = Pattern(30);
    stored.bonusAdCount[19] = 3;
    EXPECT_EQ(Migrated(stored), stored);  // already the current sizes: nothing changes at all
}

TEST(SaveMigration, OlderStoredTextLoadsWithCurrentSizes) {
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "<boolean>true</boolean>";
    // Three older shapes in one text: ten entries instead of 30, an empty candlesUnlocked, and one
    // bonus level with no bonusAdCount at all.
    const std::string text =
        "<SaveState><karmaPts>300</karmaPts><scrapeUnlocked>" + ten + "</scrapeUnlocked><candlesUnlocked />"
        "<bonusLevUnlocked><boolean>true</boolean></bonusLevUnlocked></SaveState>";
    auto stored = SaveHelper::Deserialize(text);
    ASSERT_TRUE(stored);
    const SaveState migrated = Migrated(*stored);

    std::vector<bool> scrape(30, false);
    std::fill_n(scrape.begin(), 10, true);
    EXPECT_EQ(migrated.scrapeUnlocked, scrape);
    // The empty array ends up equal to a new player's, not as thirty false entries.
    EXPECT_EQ(migrated.candlesUnlocked, SaveState{}.candlesUnlocked);
    EXPECT_TRUE(migrated.bonusLevUnlocked[0]);
    EXPECT_EQ(migrated.bonusAdCount, std::vector<int>(20, 0));
    EXPECT_EQ(migrated.karmaPts, 300);
}
