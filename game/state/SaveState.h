// The player's whole record: progress, karma, owned items, settings and one-time flags.
// Game layer, plain data. Field order is the stored document's element order, so new
// fields go at the end and the field list below must name every field in order.
#pragma once
#include <span>
#include <string_view>
#include <variant>
#include <vector>

struct SaveState {
    int playerLevel = 1;
    int levelUnlocked = 1;
    int loadSceneIndex = 0;
    int karmaPts = 0;
    bool firstTime = true;
    int selectedScrape = 0;
    int selectedBrush = 0;
    int selectedHose = 0;
    bool flowersFeaUnlocked = false;
    bool candlesFeaUnlocked = false;
    bool spItemsFeaUnlocked = false;
    std::vector<bool> scrapeUnlocked = OwnedFirstOnly();
    std::vector<bool> brushUnlocked = OwnedFirstOnly();
    std::vector<bool> hoseUnlocked = OwnedFirstOnly();
    std::vector<bool> flowersUnlocked = OwnedFirstOnly();
    std::vector<bool> candlesUnlocked = OwnedFirstOnly();
    bool isBonusLevel = false;
    int selectedBonusLev = 0;
    std::vector<bool> bonusLevUnlocked = std::vector<bool>(kBonusLevelCount, false);
    std::vector<int> bonusAdCount = std::vector<int>(kBonusLevelCount, 0);
    bool musicOn = true;
    bool soundOn = true;
    bool vibrationOn = false;
    bool autoComplete = false;
    bool flowersTutorialShown = false;
    bool fromQuiz = false;

    // Catalogues must not hold more items than these.
    static constexpr int kItemCount = 30;
    static constexpr int kBonusLevelCount = 20;

    bool operator==(const SaveState&) const = default;

private:
    // A new player owns the first tool and decoration of every kind.
    static std::vector<bool> OwnedFirstOnly() {
        std::vector<bool> owned(kItemCount, false);
        owned[0] = true;
        return owned;
    }
};

// One field of the record, for code that walks all of them (the stored document, reports).
using SaveStateMember = std::variant<int SaveState::*, bool SaveState::*, std::vector<bool> SaveState::*,
                                     std::vector<int> SaveState::*>;

struct SaveStateField {
    std::string_view name;
    SaveStateMember member;
};

// Every field of SaveState, in declaration order.
std::span<const SaveStateField> SaveStateFields();
