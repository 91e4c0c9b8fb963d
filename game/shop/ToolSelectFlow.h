// What the three tool choice screens (scraper, brush, hose) do, written once: the set-up each time a
// screen is shown, the default, buy and video choices, the video's result, the self-cleaning finish
// and the skip. Game layer (shop). S is the screen; it names its step, placement, catalogue lists,
// owned flags and step-controller operations, and says where its steps differ (tutorial, order of
// the reward's last two actions, whether a second video press puts the tool back, save call).
#pragma once
#include <string>
#include <vector>
#include "engine/app/Log.h"
#include "engine/app/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cleaning/Scrape.h"
#include "game/cleaning/SimController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/RewardedOffer.h"
#include "game/shop/ToolHand.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/DisplayKarmaPts.h"
#include "game/ui/MsgPopup.h"

template <class S>
struct ToolSelectFlow {
    template <class T>
    static T At(const std::vector<T>& list, int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : T{};
    }
    static void Show(engine::GameObject* go, bool value) {
        if (go) go->SetActive(value);
    }
    static void Icon(S& s, int slot, const engine::SpritePtr& sprite) {
        if (engine::Image* img = At(s.itemImgs, slot)) img->sprite = sprite;
    }
    static void Popup(const std::string& msg) {
        if (MsgPopup::instance) MsgPopup::instance->ShowMsg(msg);
    }
    static void SetPos() {
        if (Scrape::instance) Scrape::instance->SetPos();
    }
    static std::vector<bool>* Owned() { return SaveManager::Instance ? &(SaveManager::Instance->state.*S::kOwned) : nullptr; }
    static bool IsOwned(int index) {
        std::vector<bool>* owned = Owned();
        return owned && index >= 0 && index < static_cast<int>(owned->size()) && (*owned)[static_cast<size_t>(index)];
    }
    static int PlayerLevel() { return SaveManager::Instance ? SaveManager::Instance->state.playerLevel : 1; }

    // The tool model and its reach go together: what shows under the finger is what cleans.
    static void ShowTool(S& s, bool video, int index) {
        toolhand::ShowOnly(s.items, s.itemsRV, At(video ? s.itemsRV : s.items, index));
        const ToolReach* reach = s.Reach();
        toolhand::SetReach(S::kStep, reach ? (video ? reach->Video(index) : reach->Owned(index)) : 1.0f);
    }

    static void Activate(S& s) {
        // A video asked for before is no longer this showing's; a screen closed while its video
        // played keeps nothing from it.
        s.videoOffer.Cancel();
        s.videoOffer.onlyWhileShown = true;
        s.shownSeconds = 0.0f;
        if constexpr (S::kHasTutorial) Show(s.tutorialGo, false);
        Show(s.buyGo, true);
        Show(s.videoGo, true);
        Show(s.skipBtnGo, false);
        const int n = static_cast<int>(s.OwnedList().size());
        const int m = static_cast<int>(s.VideoList().size());
        if (n < 2 || m < 1)
            engine::Debug::LogError(std::string(S::kLocation) + ": the catalogue needs 2 tools and 1 video tool, has " +
                                    std::to_string(n) + " and " + std::to_string(m));
        Icon(s, 0, n > 0 ? s.OwnedList()[0].icon.sprite : nullptr);
        s.buyItemIndex = n >= 2 ? engine::Random::Range(1, n) : 0;
        Icon(s, 1, n > 0 ? s.OwnedList()[static_cast<size_t>(s.buyItemIndex)].icon.sprite : nullptr);
        s.videoItemIndex = m >= 1 ? engine::Random::Range(0, m) : 0;
        Icon(s, 2, m > 0 ? s.VideoList()[static_cast<size_t>(s.videoItemIndex)].icon.sprite : nullptr);
        if (s.costText) s.costText->text = std::to_string(s.buycost);
        if (IsOwned(s.buyItemIndex)) Show(s.buyGo, false);
        toolhand::ShowOnly(s.items, s.itemsRV, nullptr);
        s.OnClickDefault();
        Show(s.selectItemsGo, PlayerLevel() > 2);
        if constexpr (S::kHasTutorial)
            if (PlayerLevel() == 1) s.StartCoroutine(s.ShowTutorial());
        AnalyticsEvents::LogRvImpression(S::kLocation);
    }

    static void OnClickDefault(S& s) {
        ShowTool(s, false, 0);
        ChangeColor(s, 0);
        AudioManager::PlaySound(&AudioManager::btnClick);
        SetPos();
    }

    static void ChangeColor(S& s, int c) {
        const glm::vec4 normal = At(s.selectColors, 0);
        for (engine::Image* img : s.selectImgs)
            if (img) img->color = normal;
        if (engine::Image* img = At(s.selectImgs, c)) img->color = At(s.selectColors, 1);
    }

    static void OnClickBuy(S& s) {
        if (IsOwned(s.buyItemIndex)) {
            // Bought before (here, in the list or in an earlier level): taken without charge.
            ChangeColor(s, 1);
            ShowTool(s, false, s.buyItemIndex);
            Show(s.buyGo, false);
        } else {
            SaveManager* store = SaveManager::Instance;
            if (!store || store->state.karmaPts < s.buycost) {
                Popup("Not Enough Karma");
                AudioManager::PlaySound(&AudioManager::error);
                return;
            }
            std::vector<bool>& owned = store->state.*S::kOwned;
            if (s.buyItemIndex >= static_cast<int>(owned.size())) owned.resize(static_cast<size_t>(s.buyItemIndex) + 1, false);
            owned[static_cast<size_t>(s.buyItemIndex)] = true;
            store->state.karmaPts -= s.buycost;
            if constexpr (S::kSavesWithUpdateState) {
                store->UpdateState();
            } else {
                store->Save();
                store->Load();
            }
            if (DisplayKarmaPts::instance) DisplayKarmaPts::instance->UpdateKarmaPts();
            ChangeColor(s, 1);
            Show(s.buyGo, false);
            ShowTool(s, false, s.buyItemIndex);
            if (SimController::instance && SimController::instance->stepCompleteParticles)
                SimController::instance->stepCompleteParticles->Play();
            AudioManager::PlaySound(&AudioManager::buyItem);
        }
        SetPos();
    }

    static void OnClickVideo(S& s) {
        if (SaveManager::Instance && SaveManager::Instance->testing) {
            OnRewardedAdsResult(s, true);
            return;
        }
        if (!s.videoGo || !s.videoGo->activeInHierarchy()) {
            // Watched already while this screen shows: the video tool again, without a video.
            ChangeColor(s, 2);
            ShowTool(s, true, s.videoItemIndex);
            AudioManager::PlaySound(&AudioManager::buyItem);
            if constexpr (S::kSetPosOnRewatch) SetPos();
            return;
        }
        // A press while the video is on its way would ask for a second video and a second sweep:
        // the offer ignores it.
        s.videoOffer.Ask(S::kLocation, &s, [&s](bool isSuccess) { OnVideoAnswer(s, isSuccess); });
    }

    // The testing switch's reward: logged as watched, as a video would be.
    static void OnRewardedAdsResult(S& s, bool isSuccess) {
        if (isSuccess) AnalyticsEvents::LogRvWatched(S::kLocation);
        OnVideoAnswer(s, isSuccess);
    }

    // The offer's answer ("rvWatched" already logged when watched).
    static void OnVideoAnswer(S& s, bool isSuccess) {
        if (!isSuccess) {
            Popup("No Ads");
            AudioManager::PlaySound(&AudioManager::error);
            return;
        }
        Show(s.videoGo, false);
        ChangeColor(s, 2);
        ShowTool(s, true, s.videoItemIndex);
        AudioManager::PlaySound(&AudioManager::buyItem);
        if constexpr (S::kSetPosBeforeFinish) {
            SetPos();
            s.StartCoroutine(s.FinishRoutine());
        } else {
            s.StartCoroutine(s.FinishRoutine());
            SetPos();
        }
    }

    // The video tool cleans the rest by itself: the finger stops painting, the tool goes above the
    // grave, the step's sweep runs and every step panel closes.
    static engine::Routine FullDone() {
        SimController* sim = SimController::instance;
        if (!sim) co_return;
        sim->canDoTask = false;
        engine::ScreenPainter* painter = At(sim->screenPainters, sim->currentStep);
        Scrape* tool = painter ? painter->gameObject()->template GetComponentInChildren<Scrape>(true) : nullptr;
        if (tool) tool->transform()->localPosition = {0.0f, 4.0f, 0.0f};
        if constexpr (S::kQuietSweep) {
            if (tool) {
                tool->particleOn = false;
                Show(tool->particleGo, false);
            }
        }
        (sim->*S::kSweep)();
        for (engine::GameObject* go : sim->stepUIGos) Show(go, false);
        co_await engine::Wait(3.0);
        if (SimController::instance && SimController::instance->stepCompleteParticles)
            SimController::instance->stepCompleteParticles->Play();
    }

    static void OnClickSkip() {
        if (SimController::instance) (SimController::instance->*S::kAutoComplete)();
    }

    // A player stuck below 90 % for a while gets the skip button.
    static void Update(S& s) {
        if (!s.skipBtnGo || s.skipBtnGo->activeSelf()) return;
        SimController* sim = SimController::instance;
        if (!sim || sim->currentStep != S::kStep) return;
        s.shownSeconds += engine::Time::deltaTime();
        if (s.shownSeconds >= s.skipAfterSeconds && sim->progress() < 0.9f) Show(s.skipBtnGo, true);
    }
};
