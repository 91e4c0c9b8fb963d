// Fills the level scene's scraper list with one entry per catalogue item, in catalogue order, on its
// first frame (once in the object's life, from the record at that moment). Game layer (shop). At the first
// level it shows its tutorial for 2 seconds.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/shop/ScrapeSelectionPrefab.h"
#include "game/state/Catalogs.h"

namespace toollist {
template <class M>
void Build(M& m);
}  // namespace toollist

class ScrapeManager : public engine::Behaviour {
public:
    const ScrapeScriptable* scrapeScriptable = nullptr;  // authored: the catalogue
    engine::Prefab scrapeSelectionPrefab;                // authored: the entry template, copied once per item
    engine::Transform* container = nullptr;     // authored: parent of the entries
    engine::GameObject* tutorialGo = nullptr;  // authored: the list tutorial overlay

    void Start() override;

private:
    engine::Routine ShowTutorial();
    template <class M>
    friend void toollist::Build(M& m);
    using Entry = ScrapeSelectionPrefab;
    static constexpr const char* kName = "ScrapeManager";
    static constexpr bool kHasTutorial = true;
    const std::vector<ScrapeData>& List() const;
    const engine::Prefab& Template() const { return scrapeSelectionPrefab; }
    const ToolReach* Reach() const { return scrapeScriptable ? &scrapeScriptable->reach : nullptr; }
};
