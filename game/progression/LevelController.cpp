/*
 * Runs the end of a level, from the finish panel to the next scene. FinishScreen pays the karma,
 * opens the panel and starts coroutines for the multiplier, the late continue button and the music
 * dip; a rewarded video pays the multiplied karma on top. Finish may be called several times: a
 * call that finds an announcement, an item offer or the bonus bar due shows that and returns. When
 * none is left it sets levelEndAsked and, after the interstitial if there is a manager for it,
 * LevelAdvance updates the save and picks the next scene or the menu.
 */
#include "game/progression/LevelController.h"
#include <algorithm>
#include <string>
#include "engine/app/Log.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cleaning/SimController.h"
#include "game/progression/BonusBarManager.h"
#include "game/progression/MenuManager.h"
#include "game/progression/NewItemUnlocked.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/NorvaManager.h"
#include "game/state/Catalogs.h"
#include "game/state/RecordBounds.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/DisplayKarmaPts.h"
#include "publisher/NorvaAnalyticsService.h"

using namespace engine;

LevelController* LevelController::instance = nullptr;

namespace {

void Show(GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

void SetText(Text* label, const std::string& words) {
    if (label) label->text = words;
}

// A special level's name for its analytics, "" when the catalogue lacks it.
std::string BonusLevelName(int index) {
    const MenuManager* menu = MenuManager::instance;
    const LevelsScriptable* levels = menu ? menu->levelsScriptable : nullptr;
    if (!levels || index < 0 || index >= static_cast<int>(levels->bonusLevels.size())) return "";
    return levels->bonusLevels[static_cast<size_t>(index)].levName;
}

}  // namespace

// Levels 1 and 2 have three steps whatever lastStepIndex says. Later levels gain one at level 3
// and another at level 5, less one when lastStepIndex is 0: level 4 gives 4 or 3, level 6 gives 5
// or 4.
int LevelController::MaxStepsFor(int playerLevel, int lastStepIndex) {
    if (playerLevel <= 2) return 3;
    if (playerLevel <= 4) return lastStepIndex != 0 ? 4 : 3;
    return lastStepIndex != 0 ? 5 : 4;
}

int LevelController::MultiplierForAngle(float a, int previous) {
    // Symmetric about the x5 band; every bound is a strict single-precision "less than".
    if (a < 56.0f) return 2;
    // The tests run in rising order, so a band needs only its upper bound, and the bound itself
    // belongs to the next band: 69.9 gives 3, 70 gives 4.
    if (a < 70.0f) return 3;
    if (a < 83.0f) return 4;
    if (a < 96.0f) return 5;
    if (a < 110.0f) return 4;
    if (a < 123.0f) return 3;
    if (a < 135.0f) return 2;
    // From 135 degrees up the arrow is outside the bands and the last multiplier stands.
    return previous;
}

void LevelController::Awake() { instance = this; }

void LevelController::OnDestroy() {
    // The level may end before MusicOff has waited out its five seconds; without this the music
    // would stay low in the next scene.
    SetMusicVolume(0.0f);
    if (instance == this) instance = nullptr;
}

void LevelController::OnEnable() {
    Show(loadingGo, false);
    SaveState* s = SaveManager::Instance ? &SaveManager::Instance->state : nullptr;
    // Without a save the level is treated as level 1.
    level = s ? s->playerLevel : 1;
    SetText(levelText, s && s->isBonusLevel ? "Special Lev." : "Level " + std::to_string(level));
    Show(finishGo, false);
    if (SimController* sim = SimController::instance) sim->maxSteps = MaxStepsFor(level, sim->lastStepIndex);
    for (GameObject* go : disableOnFinishGos) Show(go, true);
    cam = Camera::main();
    showRateUs = true;
}

void LevelController::FinishScreen() {
    // Counted before the save check, so calls that do nothing more are counted too.
    ++finishScreenCalls;
    if (!SaveManager::Instance) return;
    AnalyticsEvents::LogRvImpression(kLocation);
    SaveState& s = SaveManager::Instance->state;
    s.karmaPts = AddKarma(s.karmaPts, kLevelKarma);
    // LevelAdvance goes by this copy to tell a special level from a normal one.
    isBonus = s.isBonusLevel;
    // A special level does not fill the bar, so Finish must not open it afterwards.
    if (BonusBarManager* bar = BonusBarManager::instance) bar->showBonusProgress = !s.isBonusLevel;
    SaveManager::Instance->UpdateState();
    if (DisplayKarmaPts::instance) DisplayKarmaPts::instance->UpdateKarmaPts();
    const SaveState& saved = SaveManager::Instance->state;
    AnalyticsEvents::LogLevelCompleted(saved, saved.isBonusLevel ? BonusLevelName(saved.selectedBonusLev) : "");

    Show(finishGo, true);
    Show(finishBtnGo, true);
    Show(continueBtnGo, false);
    for (GameObject* go : mulitiplierKarmaBtnGo) Show(go, true);
    StartCoroutine(MultiplierUpdate());
    StartCoroutine(ContinueCo());
    for (GameObject* go : disableOnFinishGos) Show(go, false);
    StartCoroutine(MusicOff());
}

Routine LevelController::MultiplierUpdate() {
    // Ends when OnClickRewardCoins disables the animator, which freezes multiplier at the value
    // the player last saw. Without an animator the loop never runs and multiplier keeps its
    // earlier value.
    while (multiAnim && multiAnim->enabled()) {
        const float angle = multiplierArrow ? multiplierArrow->transform()->eulerAngles().z : 0.0f;
        multiplier = MultiplierForAngle(angle, multiplier);
        // The same product is paid in OnRewardedAdsResult, so label and reward agree: 4 shows and
        // pays 400.
        const std::string karma = std::to_string(multiplier * 100);
        SetText(multiplierKarmaText, karma);
        SetText(mulKarmaRewardText, karma);
        co_await NextFrame();
    }
}

Routine LevelController::ContinueCo() {
    co_await Wait(3.0);
    // Once the player went on, the finish screen's continue has had its turn.
    if (!levelEndAsked) Show(continueBtnGo, true);
}

Routine LevelController::MusicOff() {
    // A player who has the music off gets no dip, and so no later raise that would turn it up.
    if (!SaveManager::Instance || !SaveManager::Instance->state.musicOn) co_return;
    SetMusicVolume(-40.0f);
    co_await Wait(5.0);
    SetMusicVolume(0.0f);
}

void LevelController::SetMusicVolume(float decibels) {
    // A negative volume counts as a dip, anything else as the return. After -40 the first 0
    // restores the volume and clears musicDipped; a second 0, as from OnDestroy, leaves the mixer
    // alone.
    const bool dip = decibels < 0.0f;
    // Coming back is only owed after a dip, and only while the player still wants the music.
    if (!dip && (!musicDipped || !SaveManager::Instance || !SaveManager::Instance->state.musicOn)) {
        musicDipped = false;
        return;
    }
    // Falls back to the engine's own mixer when the audio manager is absent or has none set.
    AudioMixer* mixer = AudioManager::instance && AudioManager::instance->masterAM ? AudioManager::instance->masterAM
                                                                                   : &AudioMixer::Get();
    mixer->SetFloat("musicVol", decibels);
    musicDipped = dip;
}

void LevelController::OnClickRewardCoins() {
    // One reward per finish screen; taps during a pending request are dropped.
    if (rewardGranted || rewardRequest.pending()) return;
    // The arrow stops where it is while the video plays; a failed video leaves it frozen.
    rewardRequest.Ask(kLocation, this, [this](bool ok) { OnRewardedAdsResult(ok); },
                      [this] {
                          if (multiAnim) multiAnim->SetEnabled(false);
                      });
}

void LevelController::OnRewardedAdsResult(bool isSuccess) {
    if (!isSuccess) {
        RewardedOffer::Refused();
        return;
    }
    // Asked again when the answer arrives, and set before paying, so a second answer cannot pay
    // twice.
    if (rewardGranted || !SaveManager::Instance) return;
    rewardGranted = true;
    SaveManager::Instance->state.karmaPts = AddKarma(SaveManager::Instance->state.karmaPts, multiplier * 100);
    SaveManager::Instance->UpdateState();
    if (DisplayKarmaPts::instance) DisplayKarmaPts::instance->UpdateKarmaPts();
    for (GameObject* go : mulitiplierKarmaBtnGo) Show(go, false);
    AudioManager::PlaySound(&AudioManager::buyItem);
    if (SimController* sim = SimController::instance; sim && sim->stepCompleteParticles)
        sim->stepCompleteParticles->Play();
}

void LevelController::Finish() {
    // Once the level end has been asked for, further calls do nothing, so the level advances only
    // once.
    if (levelEndAsked || !SaveManager::Instance) return;
    Show(continueBtnGo, false);
    Debug::Log("####  Finish 1");
    const SaveState& s = SaveManager::Instance->state;
    const int p = s.playerLevel;
    // The popup does not end the call: the steps below still run. Clearing showRateUs keeps it
    // from coming up again when Finish is re-entered for the same level.
    if ((p == 1 || p == 3 || p == 5) && !s.isBonusLevel && showRateUs) {
        showRateUs = false;
        Debug::Log("####  Finish 2");
        if (NorvaManager::Instance) NorvaManager::Instance->ShowRateUsPopup();
    }
    NewItemUnlocked* unlock = NewItemUnlocked::instance;
    // The announcement goes before offers and the bonus bar. The way on stops here until Finish is
    // called again.
    if (unlock && unlock->itemUnlocked) {
        Debug::Log("####  Finish 3");
        unlock->ShowAnnouncement();
        return;
    }
    // After the announcement, one item offer per continue while a type has one for this level.
    if (unlock && !s.isBonusLevel && unlock->OfferNextItem()) {
        Debug::Log("####  Finish 3");
        return;
    }
    // Closing the bar clears this flag and calls Finish again, which then passes on to the level
    // end.
    if (BonusBarManager::instance && BonusBarManager::instance->showBonusProgress) {
        Debug::Log("####  Finish 4");
        BonusProgress();
        return;
    }
    Debug::Log("####  Finish 6");
    // Set before the ad starts, so a tap meanwhile cannot begin a second advance and ContinueCo
    // does not bring the button back.
    levelEndAsked = true;
    // The ad's callback may come after this object has gone; the reference then tests false and
    // nothing advances.
    Ref<LevelController> self(this);
    auto advance = [self] {
        if (self) self->LevelAdvance();
    };
    if (NorvaManager::Instance) NorvaManager::Instance->ShowInterstitialAd("levelEnd", advance);
    else advance();
}

void LevelController::BonusProgress() {
    BonusBarManager* bar = BonusBarManager::instance;
    if (!bar || !SaveManager::Instance) return;
    if (SaveManager::Instance->state.playerLevel % 2 != 0) bar->FillBar1();
    else bar->FillBar2();
}

void LevelController::LevelAdvance() {
    if (!SaveManager::Instance) return;
    Debug::Log("####  Finish 7");
    SaveState& s = SaveManager::Instance->state;
    // A special level only marks itself as unlocked and leaves the level counters alone.
    if (isBonus) {
        if (BonusBarManager::instance) BonusBarManager::instance->showBonusProgress = false;
        // The index comes from the save, so it is checked against the list before it is used.
        if (s.selectedBonusLev >= 0 && s.selectedBonusLev < static_cast<int>(s.bonusLevUnlocked.size()))
            s.bonusLevUnlocked[static_cast<size_t>(s.selectedBonusLev)] = true;
    } else if (s.playerLevel == s.levelUnlocked) {
        // These move together, and only for the newest level: replaying level 3 with levelUnlocked
        // at 7 changes none of them.
        s.playerLevel += 1;
        s.levelUnlocked += 1;
        s.loadSceneIndex += 1;
        if (BonusBarManager::instance) BonusBarManager::instance->showBonusProgress = true;
        norva::NorvaAnalyticsService::LevelUp(s.playerLevel);
    }
    // Cleared for both kinds before saving, so that the next level starts as a normal one.
    s.isBonusLevel = false;
    SaveManager::Instance->UpdateState();

    MenuManager* menu = MenuManager::instance;
    const LevelsScriptable* levels = menu ? menu->levelsScriptable : nullptr;
    // The progress is already saved here; without a catalogue only the move to the next scene is
    // given up.
    if (!menu || !levels) {
        Debug::LogError("LevelController: no level-select menu with a level catalogue; the level cannot go on");
        return;
    }
    SaveState& now = SaveManager::Instance->state;
    if (MenuManager::EveryGraveCleaned(now, *levels)) {
        // Past the last grave the player rests in the all-cleaned menu, also after a replay.
        now.loadSceneIndex = static_cast<int>(levels->normalLevels.size());
        SaveManager::Instance->UpdateState();
        menu->cleaned = true;
        menu->ShowMenu();
        return;
    }
    const int p = now.playerLevel;
    // p is the level after the advance. 2 goes straight into the next normal level, or to the menu
    // if its index is out of range; 3 and later odd levels go to the menu; even levels from 4 on
    // fall through to the minigame.
    if (p - 1 < 3 || p % 2 != 0) {
        const int next = now.loadSceneIndex;
        if (p == 2 && next >= 0 && next < static_cast<int>(levels->normalLevels.size())) {
            SceneManager::LoadScene(levels->normalLevels[static_cast<size_t>(next)].scene.SceneName());
            return;
        }
        menu->cleaned = true;
        menu->ShowMenu();
        return;
    }
    SceneManager::LoadScene(menu->minigameSceneField.SceneName());
}
