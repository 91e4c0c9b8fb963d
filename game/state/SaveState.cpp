// The field list of the player record, kept beside the record so both change together.
// Game layer.
#include "game/state/SaveState.h"

#include <array>

namespace {

// The size is written out by hand, so the compiler catches a surplus entry but not a missing one.
// Raising it to 27 without adding an entry leaves a last element with an empty name and a null
// member pointer, and code that walks the list, such as SaveStateToJson, would read the record
// through it. A field of SaveState left out here still compiles and is simply absent from that
// JSON.
const std::array<SaveStateField, 26> kFields{{
    {"playerLevel", &SaveState::playerLevel},
    {"levelUnlocked", &SaveState::levelUnlocked},
    {"loadSceneIndex", &SaveState::loadSceneIndex},
    {"karmaPts", &SaveState::karmaPts},
    {"firstTime", &SaveState::firstTime},
    {"selectedScrape", &SaveState::selectedScrape},
    {"selectedBrush", &SaveState::selectedBrush},
    {"selectedHose", &SaveState::selectedHose},
    {"flowersFeaUnlocked", &SaveState::flowersFeaUnlocked},
    {"candlesFeaUnlocked", &SaveState::candlesFeaUnlocked},
    {"spItemsFeaUnlocked", &SaveState::spItemsFeaUnlocked},
    {"scrapeUnlocked", &SaveState::scrapeUnlocked},
    {"brushUnlocked", &SaveState::brushUnlocked},
    {"hoseUnlocked", &SaveState::hoseUnlocked},
    {"flowersUnlocked", &SaveState::flowersUnlocked},
    {"candlesUnlocked", &SaveState::candlesUnlocked},
    {"isBonusLevel", &SaveState::isBonusLevel},
    {"selectedBonusLev", &SaveState::selectedBonusLev},
    {"bonusLevUnlocked", &SaveState::bonusLevUnlocked},
    {"bonusAdCount", &SaveState::bonusAdCount},
    {"musicOn", &SaveState::musicOn},
    {"soundOn", &SaveState::soundOn},
    {"vibrationOn", &SaveState::vibrationOn},
    {"autoComplete", &SaveState::autoComplete},
    {"flowersTutorialShown", &SaveState::flowersTutorialShown},
    {"fromQuiz", &SaveState::fromQuiz},
}};

}  // namespace

// The span views the constant array above, so it stays valid after the call and nobody has to free
// it.
std::span<const SaveStateField> SaveStateFields() { return kFields; }
