// The one owner of the player record for the whole run: reads it from the store at creation,
// writes it back on every change, and does the game's one-time start-up work. Game layer.
// Everyone reads SaveManager::Instance->state at the moment of use: Load replaces the record,
// so a reference kept across a change is stale.
#pragma once
#include <functional>
#include <string>
#include "engine/core/Behaviour.h"
#include "game/state/RecordBounds.h"
#include "game/state/SaveState.h"

class SaveManager : public engine::Behaviour {
public:
    static SaveManager* Instance;

    // The store key of the record, and where an unreadable stored text is kept for repair.
    static constexpr const char* kKey = "system";
    static constexpr const char* kUnreadableKey = "system.unreadable";

    SaveState state;
    int w = 0;  // screen size at start-up, before the resolution is lowered
    int h = 0;
    bool testing = false;  // authored: every rewarded-video button rewards at once, no ad
    // What the content can play; a record read beyond it (edited or damaged: levels past the
    // list, negative counts, a tool past its catalogue) is moved to the nearest state it can,
    // with a log line for each field moved, and saved so. Empty: records are taken as they are.
    std::function<RecordBounds()> bounds;

    // What the player is told, once a session, when a change could not be saved; the reason
    // follows it in the player's words, short enough for the message popup.
    static constexpr const char* kNotSavedText = "Progress not saved yet";
    static constexpr double kNotSavedSeconds = 4.0;
    // While a change is owed to the store, it is tried again when the game pauses (a window
    // minimised, a page hidden) or quits (the window closed, the back key), and this often in
    // real seconds while the game plays, so changes the game makes no more of are not lost.
    static constexpr double kRetrySeconds = 30.0;

    void Save();
    void Load();
    void UpdateState();
    void Reset();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void UpdateCompensate();
    void KeepUnreadable(const std::string& text, const std::string& why);
    void StopOnFailedRead(const std::string& why);
    void TellNotSaved();
    void RetryOwedSave(const std::string& when);

    // Set when the store could not be read: from then on nothing is written, so a record that is
    // there but out of reach is never replaced by a new one.
    bool storeUnreadable = false;
    // A failed save waits here until a scene with the message popup is on; the player hears of
    // it once a session, while every later change is still tried.
    bool unsavedChanges = false;  // the last save failed
    double retryAt = 0.0;         // when the slow timer next tries it, in real seconds
    std::string notSavedMsg;
    bool notSavedTold = false;

    SaveState newstate;
};
