// The player record as JSON, for reports and tools that show a player's progress.
// Game layer. Keys are the field names in declaration order.
#pragma once
#include <nlohmann/json.hpp>

#include "game/state/SaveState.h"

nlohmann::ordered_json SaveStateToJson(const SaveState& state);
