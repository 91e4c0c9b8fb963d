/*
 * Hands this manager to the shared list builder.
 */
#include "game/shop/BrushManager.h"
#include "game/shop/ToolListFlow.h"

void BrushManager::Start() { toollist::Build(*this); }

const std::vector<BrushData>& BrushManager::List() const {
    // Static because the returned reference must outlive this call.
    static const std::vector<BrushData> none;
    return brushScriptable ? brushScriptable->brushData : none;
}
