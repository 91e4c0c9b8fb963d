// The walks of the layout check: from a starting record to each screen a player meets, by the
// taps a player gives. Each `checkpoint NAME` is a screen the check reads. Cleaning steps are
// finished with the golden tool's video, which cleans the grave by itself, so the walks stay short.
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
tap flowerSelect/defaultBtn
wait 0.5
checkpoint flower-picked
tap flowerSelect/noneBtn
wait 3
checkpoint candle-step
tap candleSelect/noneBtn
wait 4
checkpoint finish
tap mulitiplierKarmaBtnGo
wait 6
checkpoint finish-rewarded
tap continueBtnGo
wait 0.5
checkpoint after-finish-1
tap laterBtn
wait 1
checkpoint after-finish-2
)"},
    };
    return walks;
}

}  // namespace app
