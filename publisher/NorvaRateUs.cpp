#include "publisher/NorvaRateUs.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/store/Store.h"
#include "publisher/NorvaOverlay.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

namespace {
void OpenStorePage() {
    const std::string& url = NorvaStandIn::Get().storeAddress;
    if (url.empty()) {
        engine::Debug::LogWarning("Norva:: no store address is set, so the store page cannot be opened");
        return;
    }
    engine::Application::OpenURL(url);
}

void CloseRateUs() {
    NorvaStandIn::Dialog& dialog = NorvaStandIn::Get().rateUsDialog;
    dialog.open = false;
    if (engine::GameObject* view = dialog.view.Get()) engine::GameObject::Destroy(view);
    dialog.view.Reset();
    NorvaStandIn::Get().Uncover();
}
}  // namespace

void NorvaRateUs::Popup() {
    NorvaStandIn& s = NorvaStandIn::Get();
    if (s.rateUsDialog.open || engine::Store::HasKey(kRatedKey)) return;
    s.rateUsDialog.open = true;
    s.Cover();
    s.rateUsDialog.view = engine::Ref<engine::GameObject>(NorvaOverlay::BuildDialog(
        "NorvaRateUsDialog", "Enjoying the game?", "A rating in the store helps us a lot.",
        {{"rateBtn", "Rate now", [] { Rate(); }}, {"laterBtn", "Later", [] { Later(); }}}));
}

void NorvaRateUs::Button() { OpenStorePage(); }

bool NorvaRateUs::IsPopupShown() { return NorvaStandIn::Get().rateUsDialog.open; }

void NorvaRateUs::Rate() {
    if (!NorvaStandIn::Get().rateUsDialog.open) return;
    CloseRateUs();
    engine::Store::SetString(kRatedKey, "1");
    OpenStorePage();
}

void NorvaRateUs::Later() {
    if (NorvaStandIn::Get().rateUsDialog.open) CloseRateUs();
}

void NorvaRateUs::SetStoreAddress(const std::string& url) { NorvaStandIn::Get().storeAddress = url; }
const std::string& NorvaRateUs::StoreAddress() { return NorvaStandIn::Get().storeAddress; }

}  // namespace norva
