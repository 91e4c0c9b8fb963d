// What the three tool lists (scrapers, brushes, hoses) and their entries do, written once: the
// build on the builder's first frame, an entry's select and buy. Game layer (shop). M is a
// builder, E its entry class; each names its catalogue list, owned flags and step-controller pick.
#pragma once
#include <cmath>
#include <string>
#include <vector>
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cleaning/SimController.h"
#include "game/state/Catalogs.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/DisplayKarmaPts.h"
#include "game/ui/MsgPopup.h"

namespace toollist {

inline void Show(engine::GameObject* go, bool value) {
    if (go) go->SetActive(value);
}
inline void Refuse(const std::string& msg) {
    if (MsgPopup::instance) MsgPopup::instance->ShowMsg(msg);
    AudioManager::PlaySound(&AudioManager::error);
}
inline bool Flag(const std::vector<bool>& flags, int i) {
    return i >= 0 && i < static_cast<int>(flags.size()) && flags[static_cast<size_t>(i)];
}
// "Reach +30 %" for a tool that reaches further than the step's own brush; "" for the plain one.
inline std::string ReachCaption(float reach) {
    const long percent = std::lround((reach - 1.0f) * 100.0f);
    if (percent == 0) return "";
    return std::string("Reach ") + (percent > 0 ? "+" : "") + std::to_string(percent) + " %";
}

// Builds the list: one entry per catalogue item, as the last child of the container.
template <class M>
void Build(M& m) {
    if constexpr (M::kHasTutorial) Show(m.tutorialGo, false);
    const auto& list = m.List();
    const SaveState* state = SaveManager::Instance ? &SaveManager::Instance->state : nullptr;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& item = list[i];
        engine::GameObject* copy = engine::Instantiate(m.Template(), m.container);
        auto* entry = copy ? copy->template GetComponent<typename M::Entry>() : nullptr;
        if (!entry) {
            engine::Debug::LogError(std::string(M::kName) + ": the entry template builds no entry");
            return;
        }
        const bool owned = state && Flag(state->*M::Entry::kOwned, static_cast<int>(i));
        Show(entry->costGo, !owned);
        entry->index = static_cast<int>(i);
        if (entry->img) entry->img->sprite = item.icon.sprite;
        entry->cost = item.karmaPtsReq;
        if (entry->requiredKarmaText) entry->requiredKarmaText->text = std::to_string(item.karmaPtsReq);
        if (entry->unlockText) entry->unlockText->text = "Unlocks at Level " + std::to_string(item.levelUnlockAt);
        // The lock is worked out and then taken off again: a built entry never shows it.
        Show(entry->lockGo, !owned && state && item.levelUnlockAt > state->playerLevel);
        Show(entry->lockGo, false);
        if (entry->reachText) {
            const ToolReach* reach = m.Reach();
            entry->reachText->text = ReachCaption(reach ? reach->Owned(static_cast<int>(i)) : 1.0f);
        }
    }
    if constexpr (M::kHasTutorial)
        if (state && state->playerLevel == 1) m.StartCoroutine(m.ShowTutorial());
}

template <class E>
void Select(E& e) {
    if (e.lockGo && e.lockGo->activeInHierarchy()) {
        Refuse("Locked");
        return;
    }
    if (SaveManager::Instance && Flag(SaveManager::Instance->state.*E::kOwned, e.index)) {
        if (SimController::instance) (SimController::instance->*E::kPick)(e.index);
        return;
    }
    Refuse("Item Not Owned");
}

template <class E>
void Buy(E& e) {
    if (e.lockGo && e.lockGo->activeInHierarchy()) {
        Refuse("Locked");
        return;
    }
    SaveManager* store = SaveManager::Instance;
    if (!store) return;
    std::vector<bool>& owned = store->state.*E::kOwned;
    if (Flag(owned, e.index)) {
        // Bought already (on a choice screen, or before this list was built): taken, not charged.
        Show(e.costGo, false);
        if (SimController::instance) (SimController::instance->*E::kPick)(e.index);
        return;
    }
    if (store->state.karmaPts < e.cost) {
        Refuse("Not Enough Karma");
        return;
    }
    if (MsgPopup::instance) MsgPopup::instance->ShowMsg("Item Bought");
    AudioManager::PlaySound(&AudioManager::buyItem);
    store->state.karmaPts -= e.cost;
    if (e.index >= static_cast<int>(owned.size())) owned.resize(static_cast<size_t>(e.index) + 1, false);
    owned[static_cast<size_t>(e.index)] = true;
    if constexpr (E::kSavesWithUpdateState) {
        store->UpdateState();
    } else {
        store->Save();
        store->Load();
    }
    if (DisplayKarmaPts::instance) DisplayKarmaPts::instance->UpdateKarmaPts();
    Show(e.costGo, false);
}

}  // namespace toollist
