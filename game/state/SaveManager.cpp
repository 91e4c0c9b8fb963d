#include "game/state/SaveManager.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/screen/Screen.h"
#include "engine/store/Store.h"
#include "game/state/SaveHelper.h"
#include "game/state/SaveMigration.h"
#include "game/ui/MsgPopup.h"
#include "publisher/NorvaAnalyticsService.h"

using engine::Debug;
using engine::Store;

SaveManager* SaveManager::Instance = nullptr;

void SaveManager::Awake() {
    if (Instance == nullptr) {
        Instance = this;
        gameObject()->DontDestroyOnLoad();
    } else {
        // A later scene brought its own store object along: the first one and its record stay.
        engine::GameObject::Destroy(gameObject());
    }
    Load();
}

void SaveManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SaveManager::Start() {
    if (Instance != this) return;
    w = engine::Screen::width();
    h = engine::Screen::height();
    engine::Screen::SetResolution(static_cast<int>(static_cast<float>(w) / 1.8f),
                                  static_cast<int>(static_cast<float>(h) / 1.8f), true, 30);
    if (state.firstTime) {
        state.firstTime = false;
        Save();
        Load();
        norva::NorvaAnalyticsService::LevelUp(1);
    }
    engine::Input::SetMultiTouchEnabled(false);
}

void SaveManager::Update() {
    if (engine::Input::GetKeyDown("d")) Reset();
    if (!notSavedMsg.empty()) TellNotSaved();
    if (unsavedChanges && engine::Time::unscaledTime() >= retryAt) RetryOwedSave("on the timer");
}

void SaveManager::OnApplicationPause(bool paused) {
    if (paused) RetryOwedSave("as the game paused");
}

void SaveManager::OnApplicationQuit() { RetryOwedSave("as the game quit"); }

void SaveManager::RetryOwedSave(const std::string& when) {
    if (Instance != this || !unsavedChanges || storeUnreadable) return;
    Save();
    if (!unsavedChanges) Debug::Log("SaveManager:: the changes a failed save left owed are saved now (" + when + ")");
}

namespace {

std::string NotSavedReason(engine::StoreWriteError::Kind kind) {
    using Kind = engine::StoreWriteError::Kind;
    switch (kind) {
        case Kind::Full: return "the disk is full";
        case Kind::ReadOnly: return "the save folder is read-only";
        case Kind::Busy: return "the game is open elsewhere";
        default: return "the save cannot be written";
    }
}

}  // namespace

void SaveManager::Save() {
    if (storeUnreadable) return;
    unsavedChanges = !Store::SetString(kKey, SaveHelper::Serialize(state));
    if (!unsavedChanges) return;
    retryAt = engine::Time::unscaledTime() + kRetrySeconds;
    const engine::StoreWriteError failure = Store::LastWriteError();
    Debug::LogError("SaveManager:: the player record could not be written to the store" +
                    (failure.error.empty() ? std::string() : " (" + failure.error + ")") +
                    "; it is tried again with the next change, on pause or quit, and every " +
                    std::to_string(static_cast<int>(kRetrySeconds)) + " s");
    if (notSavedTold) return;
    notSavedMsg = std::string(kNotSavedText) + ": " + NotSavedReason(failure.kind);
    TellNotSaved();
}

void SaveManager::TellNotSaved() {
    // The first scene has no message popup: the words wait for the first one that does.
    MsgPopup* popup = MsgPopup::instance;
    if (!popup || !popup->isActiveAndEnabled()) return;
    popup->ShowMsg(notSavedMsg, kNotSavedSeconds);
    Debug::LogWarning("SaveManager:: the player was told: " + notSavedMsg);
    notSavedMsg.clear();
    notSavedTold = true;
}

void SaveManager::Load() {
    if (storeUnreadable) return;
    // The live record holds changes the store has not taken: reading it back would undo them.
    // The next change writes them all.
    if (unsavedChanges) return;
    engine::StoreRead stored = Store::Read(kKey);
    if (stored.failed()) {
        StopOnFailedRead(stored.error);
        return;
    }
    if (!stored.found()) {
        state = SaveState{};
        Save();
        return;
    }
    const std::string& text = stored.text;
    std::string why;
    std::optional<SaveState> read = SaveHelper::Deserialize(text, &why);
    if (!read) {
        // The store is only ever written by Save, so this text is damage from outside. It is kept
        // for repair (gravecare store get system.unreadable) and the player goes on from a new record.
        KeepUnreadable(text, why);
        if (storeUnreadable) return;
        state = SaveState{};
        Save();
        return;
    }
    state = std::move(*read);
    UpdateCompensate();
    if (!bounds) return;
    const std::vector<std::string> moved = KeepWithinBounds(state, bounds());
    for (const std::string& line : moved) Debug::LogWarning("SaveManager:: " + line);
    if (!moved.empty()) Save();
}

void SaveManager::UpdateState() {
    Save();
    Load();
}

void SaveManager::Reset() {
    if (!storeUnreadable && Store::HasKey(kKey)) Store::DeleteKey(kKey);
}

void SaveManager::StopOnFailedRead(const std::string& why) {
    // A read that failed says nothing about whether a record is there: starting from a new one
    // would save it over the player's progress. The store is left as it is and the game stops.
    storeUnreadable = true;
    engine::Engine::Current().Stop("SaveManager:: the player's store could not be read (" + why +
                                   "); the game stops and leaves the store untouched (look at it with "
                                   "`gravecare store get system`)");
}

void SaveManager::UpdateCompensate() { ::UpdateCompensate(state, newstate); }

void SaveManager::KeepUnreadable(const std::string& text, const std::string& why) {
    // An earlier unreadable text under the same key is kept too: the new one takes the next free number.
    // A key whose read fails may hold kept text all the same: nothing is written under it, and
    // as with the record itself, the game stops rather than guess.
    std::string key = kUnreadableKey;
    for (int n = 2;; ++n) {
        const engine::StoreRead there = Store::Read(key);
        if (there.failed())
            return StopOnFailedRead("the unreadable record (" + why + ") could not be kept aside: " + there.error);
        if (!there.found() || there.text == text) break;
        key = std::string(kUnreadableKey) + "." + std::to_string(n);
    }
    const bool kept = Store::SetString(key, text);
    if (!kept) {
        // Saving a new record now would overwrite the only copy of the damaged text.
        StopOnFailedRead("the unreadable record (" + why + ") could not be kept aside");
        return;
    }
    Debug::LogError("SaveManager:: the stored record could not be read (" + why + "); " +
                    "its text is kept under \"" + key + "\" and the game starts from a new record");
}
