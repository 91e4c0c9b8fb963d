/*
 * Builds the water tool list through the shared list flow when the builder starts.
 */
#include "game/shop/WaterManager.h"
#include "game/shop/ToolListFlow.h"

void WaterManager::Start() { toollist::Build(*this); }

const std::vector<WaterData>& WaterManager::List() const {
    // Static, so the returned reference stays valid without a catalogue.
    static const std::vector<WaterData> none;
    return waterScriptable ? waterScriptable->waterData : none;
}
