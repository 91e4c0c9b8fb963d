// Brings a stored player record's arrays to the sizes of the current game after it is read.
// Game layer, pure: older records (fewer items) and newer ones (more) both load safely.
#pragma once
#include "game/state/SaveState.h"

// Rebuilds `newstate` as a default record, copies into its arrays every stored entry that
// fits, and gives those arrays to `stored`. No other field of `stored` changes.
void UpdateCompensate(SaveState& stored, SaveState& newstate);
