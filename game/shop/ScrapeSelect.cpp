/*
 * Shows the tutorial overlay for two seconds, testing its pointer again after the wait.
 */
#include "game/shop/ScrapeSelect.h"

engine::Routine ScrapeSelect::ShowTutorial() {
    if (tutorialGo) tutorialGo->SetActive(true);
    co_await engine::Wait(2.0);
    if (tutorialGo) tutorialGo->SetActive(false);
}
