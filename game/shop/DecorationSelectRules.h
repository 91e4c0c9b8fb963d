// The three-choice decoration screens as one design: item 1 free, item 2 bought once for karma,
// a random item from 3 on for a rewarded video. Game layer, shop; FlowerSelect and CandleSelect
// run these steps with their own catalogue, flags, location and step-controller operation.
//
// The karma item's ownership is kept in flag 1 of the kind's flags, as stored records have it;
// the item list reads flag i as item i, so a purchase here also sets flag 2 (the list then shows
// item 2 as owned instead of charging for it again), and flag 2 set by the list counts as owned
// here too.
#pragma once
#include <string>
#include "engine/app/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "game/cleaning/SimController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/shop/ShopRules.h"
#include "game/ui/AudioManager.h"

template <class Screen>
struct DecorationSelectRules {
    static bool KarmaItemOwned() { return ShopRules::Owned(Screen::kFlags, 1) || ShopRules::Owned(Screen::kFlags, 2); }

    static void Activate(Screen& s) {
        Show(s.buyGo, true);
        Show(s.videoGo, true);
        if (KarmaItemOwned()) Show(s.buyGo, false);
        const int n = s.ItemCount();
        if (n < 4) engine::Debug::LogError(std::string(Screen::kName) + ": the catalogue needs at least 4 items, has " + std::to_string(n));
        SetPicture(s, 0, 1);
        SetPicture(s, 1, 2);
        s.videoItemIndex = engine::Random::Range(3, n);
        SetPicture(s, 2, s.videoItemIndex);
        if (s.costText) s.costText->text = std::to_string(s.buycost);
        AnalyticsEvents::LogRvImpression(Screen::kLocation);
    }

    static void ChangeColor(Screen& s, int c) {
        if (s.selectColors.size() < 2) return;
        for (engine::Image* img : s.selectImgs)
            if (img) img->color = s.selectColors[0];
        if (c >= 0 && c < static_cast<int>(s.selectImgs.size()) && s.selectImgs[static_cast<size_t>(c)])
            s.selectImgs[static_cast<size_t>(c)]->color = s.selectColors[1];
    }

    static void Default(Screen& s) {
        Screen::Pick(1);
        AudioManager::PlaySound(&AudioManager::btnClick);
        s.AfterNewChoice();
    }

    static void Buy(Screen& s) {
        if (KarmaItemOwned()) return Screen::Pick(2);
        if (ShopRules::Karma() < s.buycost) return ShopRules::Refuse("Not Enough Karma");
        ShopRules::SetOwned(Screen::kFlags, 1);
        ShopRules::SetOwned(Screen::kFlags, 2);
        ShopRules::Pay(s.buycost);  // saves the flags with the new balance
        Screen::ListShowsOwned();   // the list strip beside the screen no longer asks a price for it
        s.ChangeColor(1);
        Show(s.buyGo, false);
        Screen::Pick(2);
        PlayParticles();
        AudioManager::PlaySound(&AudioManager::buyItem);
        s.AfterNewChoice();
    }

    static void Video(Screen& s) {
        if (!s.videoGo || !s.videoGo->activeInHierarchy()) {
            // Watched since the screen opened: the same decoration again, without a video.
            s.ChangeColor(2);
            Screen::Pick(s.videoItemIndex);
            AudioManager::PlaySound(&AudioManager::buyItem);
            return;
        }
        // One request at a time: a second press would pay twice.
        s.videoOffer.Ask(Screen::kLocation, &s, [&s](bool isSuccess) { Result(s, isSuccess); });
    }

    static void Result(Screen& s, bool isSuccess) {
        if (!isSuccess) return ShopRules::Refuse("No Ads");
        Show(s.videoGo, false);
        Screen::Pick(s.videoItemIndex);
        AudioManager::PlaySound(&AudioManager::buyItem);
        PlayParticles();
        s.AfterNewChoice();
    }

private:
    static void Show(engine::GameObject* go, bool value) {
        if (go) go->SetActive(value);
    }
    static void SetPicture(Screen& s, int slot, int item) {
        if (slot < static_cast<int>(s.itemImgs.size()) && s.itemImgs[static_cast<size_t>(slot)])
            s.itemImgs[static_cast<size_t>(slot)]->sprite = s.PictureOf(item);
    }
    static void PlayParticles() {
        if (SimController::instance && SimController::instance->stepCompleteParticles)
            SimController::instance->stepCompleteParticles->Play();
    }
};
