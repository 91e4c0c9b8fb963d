// Fills the level scene's brush list with one entry per catalogue item, in catalogue order, on its
// first frame (once in the object's life, from the record at that moment). Game layer (shop).
#pragma once
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/shop/BrushSelectionPrefab.h"
#include "game/state/Catalogs.h"

namespace toollist {
template <class M>
void Build(M& m);
}  // namespace toollist

class BrushManager : public engine::Behaviour {
public:
    const BrushScriptable* brushScriptable = nullptr;  // authored: the catalogue
    engine::Prefab selectionPrefab;                // authored: the entry template, copied once per item
    engine::Transform* container = nullptr;     // authored: parent of the entries

    void Start() override;

private:
    template <class M>
    friend void toollist::Build(M& m);
    using Entry = BrushSelectionPrefab;
    static constexpr const char* kName = "BrushManager";
    static constexpr bool kHasTutorial = false;
    const std::vector<BrushData>& List() const;
    const engine::Prefab& Template() const { return selectionPrefab; }
    const ToolReach* Reach() const { return brushScriptable ? &brushScriptable->reach : nullptr; }
};
