/*
 * Hands the scraper list's construction to the shared tool-list flow and supplies what that flow
 * asks for: the items and the tutorial coroutine.
 */
#include "game/shop/ScrapeManager.h"
#include "game/shop/ToolListFlow.h"

void ScrapeManager::Start() { toollist::Build(*this); }

const std::vector<ScrapeData>& ScrapeManager::List() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<ScrapeData> none;
    return scrapeScriptable ? scrapeScriptable->scrapeData : none;
}

engine::Routine ScrapeManager::ShowTutorial() {
    if (tutorialGo) tutorialGo->SetActive(true);
    co_await engine::Wait(2.0);
    if (tutorialGo) tutorialGo->SetActive(false);
}
