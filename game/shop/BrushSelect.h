// The brushing (step 1) tool choice screen: the free default tool, one other tool from the catalogue
// for karma, and a video tool that cleans the rest of the step by itself. Game layer (shop). Shown
// with its step's objects; each showing draws the buy and video tools afresh. The choice holds for
// this step only and is never saved as the selected tool; buying saves the ownership. 
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/Catalogs.h"
#include "game/state/SaveState.h"
#include "game/services/RewardedOffer.h"
#include "game/shop/ToolSelectFlow.h"

class BrushSelect : public engine::Behaviour {
public:
    const BrushScriptable* brushScriptable = nullptr;  // authored: the catalogue
    std::vector<engine::Image*> selectImgs;     // authored: frames of the choices (default, buy, video)
    std::vector<glm::vec4> selectColors;        // authored: 0 the frame colour, 1 the highlight
    std::vector<engine::Image*> itemImgs;       // authored: icons of the choices (default, buy, video)
    std::vector<engine::GameObject*> items;     // authored: the tool models, parallel to brushData
    std::vector<engine::GameObject*> itemsRV;   // authored: the video tool models, parallel to brushDataRV
    int buycost = 200;                          // authored: karma price of the buy choice
    engine::GameObject* buyGo = nullptr;      // authored: the price marker on the buy choice
    engine::Text* costText = nullptr;         // authored: shows buycost
    engine::GameObject* videoGo = nullptr;    // authored: the video marker; hidden once watched

private:
    int buyItemIndex = 0;    // index in brushData of the tool offered for karma
    int videoItemIndex = 0;  // index in brushDataRV of the tool offered for a video

public:
    engine::GameObject* selectItemsGo = nullptr;  // authored: the panel with the three choices
    engine::GameObject* skipBtnGo = nullptr;      // authored: the skip button
    // Seconds of the step below 90 % after which the skip button shows, so a stuck player has a way on.
    float skipAfterSeconds = 20.0f;

    void OnClickDefault() { Flow::OnClickDefault(*this); }
    void OnClickBuy() { Flow::OnClickBuy(*this); }
    void OnClickVideo() { Flow::OnClickVideo(*this); }
    void OnClickSkip() { Flow::OnClickSkip(); }
    void ChangeColor(int c) { Flow::ChangeColor(*this, c); }

    void OnEnable() override { Flow::Activate(*this); }
    void Update() override { Flow::Update(*this); }

    // For checks: the tools drawn at this showing, and whether a video is on its way.
    int buyItem() const { return buyItemIndex; }
    int videoItem() const { return videoItemIndex; }
    bool videoRequestPending() const { return videoOffer.pending(); }

    static constexpr int kStep = 1;
    static constexpr const char* kLocation = "brushSelect";
    static constexpr auto kOwned = &SaveState::brushUnlocked;
    static constexpr auto kSweep = &SimController::BrushACTD;
    static constexpr auto kAutoComplete = &SimController::BrushAutoComplete;
    static constexpr bool kHasTutorial = false;
    static constexpr bool kSetPosBeforeFinish = true;
    static constexpr bool kSetPosOnRewatch = true;
    static constexpr bool kSavesWithUpdateState = false;
    static constexpr bool kQuietSweep = false;

private:
    using Flow = ToolSelectFlow<BrushSelect>;
    friend Flow;

    engine::Routine FullDone1Co() { return Flow::FullDone(); }
    engine::Routine FinishRoutine() { return FullDone1Co(); }
    const std::vector<BrushData>& OwnedList() const { return brushScriptable ? brushScriptable->brushData : kNone; }
    const std::vector<BrushData>& VideoList() const { return brushScriptable ? brushScriptable->brushDataRV : kNone; }
    const ToolReach* Reach() const { return brushScriptable ? &brushScriptable->reach : nullptr; }

    static inline const std::vector<BrushData> kNone{};
    RewardedOffer videoOffer;  // the video tool's request, which lasts one showing
    float shownSeconds = 0.0f;
};
