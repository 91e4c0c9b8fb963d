// The walks of the layout check: from a starting record to each screen a player meets, by the
// taps a player gives. Each `checkpoint NAME` is a screen the check reads. Cleaning steps are
// finished with the golden tool's video, which cleans the grave by itself, so the walks stay short.
// A tap after a checkpoint on what it is there to show stops the walk when that is not on screen.
#include "app/ScreensCheck.h"

namespace app {

const std::vector<ScreenWalk>& ScreenWalks() {
    static const std::vector<ScreenWalk> walks = {
        {"level5", R"(# record: playerLevel=5 levelUnlocked=5 karmaPts=1000
wait 0.6
checkpoint level-start
wait 2
checkpoint scrape-choices
tap scrapeSelect/selectItemsGo/allToolsBtn
wait 0.4
checkpoint scrape-list
tap scrapeSelect/toolList/backBtn
wait 0.3
tap scrapeSelect/selectItemsGo/videoBtn
wait 3
checkpoint rewarded-video
wait 9
checkpoint interstitial
wait 4
checkpoint brush-choices
tap brushSelect/selectItemsGo/allToolsBtn
wait 0.4
checkpoint brush-list
tap brushSelect/toolList/backBtn
wait 0.3
tap brushSelect/selectItemsGo/videoBtn
wait 16
checkpoint water-choices
tap waterSelect/selectItemsGo/allToolsBtn
wait 0.4
checkpoint water-list
tap waterSelect/toolList/backBtn
wait 0.3
tap waterSelect/selectItemsGo/videoBtn
wait 16
checkpoint flower-step
tap flowerChoices/defaultBtn
wait 0.5
checkpoint flower-picked
tap flowerSelect/noneBtn
wait 3
checkpoint candle-step
tap candleSelect/noneBtn
wait 4
checkpoint finish
tap beforeAfterGo/beforeImg
wait 0.5
checkpoint picture-enlarged
tap beforeAfterGo/beforeImg
wait 0.5
tap mulitiplierKarmaBtnGo
wait 6
checkpoint finish-rewarded
tap continueBtnGo
wait 0.5
checkpoint rate-us
tap laterBtn
wait 2.5
checkpoint unlock
tap UnlockGo/loseItGo
wait 2.5
checkpoint unlock-offer
tap UnlockGo/loseItGo
wait 1
checkpoint bonus-bar
tap bonusScreenGo/continueGo
wait 6
checkpoint quiz
tap ans1
wait 1
checkpoint quiz-wrong
tap tryAgainBtn
wait 6
tap ans0
wait 1
checkpoint quiz-right
tap continueBtn
wait 6
checkpoint menu-page-1
tap nextButton
wait 1.5
checkpoint menu-page-2
)"},
        {"popups", R"(# record: playerLevel=5 levelUnlocked=5 karmaPts=0
wait 2.6
tap settingsBtn
wait 0.5
checkpoint settings
tap panel/closeBtn
wait 0.3
tap scrapeSelect/selectItemsGo/buyBtn
wait 0.3
checkpoint popup-not-enough-karma
wait 3
ads none
tap scrapeSelect/selectItemsGo/videoBtn
wait 0.3
checkpoint popup-no-video
wait 3
ads ready
tap scrapeSelect/selectItemsGo/allToolsBtn
wait 0.4
tap scrapeSelect/toolList/view/container/scrapeEntry/costGo
wait 0.3
checkpoint popup-list-not-enough-karma
)"},
        {"level9", R"(# record: playerLevel=9 levelUnlocked=9 karmaPts=5000
wait 2.6
tap scrapeSelect/selectItemsGo/videoBtn
wait 16
tap brushSelect/selectItemsGo/videoBtn
wait 16
tap waterSelect/selectItemsGo/videoBtn
wait 16
checkpoint flower-step-level9
tap flowerChoices/buyBtn
wait 0.5
checkpoint popup-item-bought
wait 3
tap flowerSelect/noneBtn
wait 3
checkpoint special-item-step
)"},
        {"auto-clean", R"(# record: playerLevel=1 levelUnlocked=1 autoComplete=1
wait 3
drag 0.22 0.330 0.78 0.330 0.6
drag 0.78 0.360 0.22 0.360 0.6
drag 0.22 0.390 0.78 0.390 0.6
drag 0.78 0.420 0.22 0.420 0.6
drag 0.22 0.450 0.78 0.450 0.6
drag 0.78 0.480 0.22 0.480 0.6
drag 0.22 0.510 0.78 0.510 0.6
wait 0.5
checkpoint auto-clean
wait 20
checkpoint skip-button
tap waterSelect/skipBtnGo
)"},
        {"all-cleaned", R"(# record: playerLevel=30 levelUnlocked=31 loadSceneIndex=30 karmaPts=1000
wait 3
checkpoint all-cleaned-menu
)"},
        {"list-bought", R"(# record: playerLevel=5 levelUnlocked=5 karmaPts=5000
wait 2.6
tap scrapeSelect/selectItemsGo/allToolsBtn
wait 0.4
tap scrapeSelect/toolList/view/container/scrapeEntry/costGo
wait 0.3
checkpoint list-item-bought
)"},
        {"save-failed", R"(# record: playerLevel=5 levelUnlocked=5 karmaPts=1000
wait 2.6
tap scrapeSelect/selectItemsGo/buyBtn
wait 1
checkpoint save-failed
)", true},
    };
    return walks;
}

}  // namespace app
