// Array migration of the player record. Game layer.
#include "game/state/SaveMigration.h"

#include <algorithm>

namespace {

template <typename Entry>
void CopyFitting(const std::vector<Entry>& from, std::vector<Entry>& to, size_t count) {
    std::copy_n(from.begin(), std::min({count, from.size(), to.size()}), to.begin());
}

}  // namespace

void UpdateCompensate(SaveState& stored, SaveState& newstate) {
    newstate = SaveState{};

    for (auto member : {&SaveState::scrapeUnlocked, &SaveState::brushUnlocked, &SaveState::hoseUnlocked,
                        &SaveState::flowersUnlocked, &SaveState::candlesUnlocked}) {
        CopyFitting(stored.*member, newstate.*member, (stored.*member).size());
        stored.*member = newstate.*member;
    }

    // A bonus level's ad count travels with its entry in bonusLevUnlocked. A damaged record may
    // hold fewer counts than levels: the missing counts stay 0 rather than being read past the end.
    const size_t bonusLevels = std::min(stored.bonusLevUnlocked.size(), newstate.bonusLevUnlocked.size());
    CopyFitting(stored.bonusLevUnlocked, newstate.bonusLevUnlocked, bonusLevels);
    CopyFitting(stored.bonusAdCount, newstate.bonusAdCount, bonusLevels);
    stored.bonusLevUnlocked = newstate.bonusLevUnlocked;
    stored.bonusAdCount = newstate.bonusAdCount;
}
