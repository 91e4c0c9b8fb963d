// The candle screen of a candle step: the default candle, a candle bought once for karma and a
// random candle for a rewarded video, each handed to the step controller to place. Game layer,
// shop; one design with FlowerSelect, without its tutorial.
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

class CandleSelect : public engine::Behaviour {
public:
    const CandlesScriptable* candlesScriptable = nullptr;  // the shared catalogue the step controller's pictures come from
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

    static constexpr const char* kName = "CandleSelect";
    static constexpr const char* kLocation = "candleSelect";
    static constexpr OwnedFlags kFlags = &SaveState::candlesUnlocked;

    void OnClickDefault();
    void OnClickBuy();
    void OnClickVideo();
    void ChangeColor(int c);

    void OnEnable() override;

    int videoItem() const { return videoItemIndex; }
    bool videoRequestPending() const { return videoOffer.pending(); }

private:
    friend struct DecorationSelectRules<CandleSelect>;
    static void Pick(int index);
    static void ListShowsOwned();
    void AfterNewChoice();
    int ItemCount() const;
    engine::SpritePtr PictureOf(int index) const;

    RewardedOffer videoOffer;  // the video decoration's request
};
