// The flower screen of a flower step: the default flower, a flower bought once for karma and a
// random flower for a rewarded video, each handed to the step controller to place; the first pick
// ever shows a short tutorial. Game layer, shop; one design with CandleSelect.
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/RewardedOffer.h"
#include "game/shop/ShopRules.h"
#include "game/state/Catalogs.h"

template <class Screen>
struct DecorationSelectRules;

class FlowerSelect : public engine::Behaviour {
public:
    const FlowersScriptable* flowerScriptable = nullptr;  // the shared catalogue the step controller's pictures come from
    std::vector<engine::Image*> selectImgs;
    std::vector<glm::vec4> selectColors;
    std::vector<engine::Image*> itemImgs;
    int buycost = 200;
    engine::GameObject* buyGo = nullptr;
    engine::Text* costText = nullptr;
    engine::GameObject* videoGo = nullptr;

private:
    int videoItemIndex = 3;

public:
    engine::GameObject* tutorialGo = nullptr;

    static constexpr const char* kName = "FlowerSelect";
    static constexpr const char* kLocation = "flowerSelect";
    static constexpr OwnedFlags kFlags = &SaveState::flowersUnlocked;

    void OnClickDefault();
    void OnClickBuy();
    void OnClickVideo();
    void ChangeColor(int c);
    // Shows the one-time tutorial while the screen is open; the record remembers it was seen.
    void CheckTutorial();
    void OnDisable() override;

    static constexpr double kTutorialSeconds = 2.0;

    void OnEnable() override;

    int videoItem() const { return videoItemIndex; }
    bool videoRequestPending() const { return videoOffer.pending(); }

private:
    friend struct DecorationSelectRules<FlowerSelect>;
    engine::Routine ShowTutorial();
    static void Pick(int index);
    static void ListShowsOwned();
    void AfterNewChoice();
    int ItemCount() const;
    engine::SpritePtr PictureOf(int index) const;

    RewardedOffer videoOffer;  // the video decoration's request
};
