/*
 * Runs the rating prompt and opens the store page. RateUsPopup covers the game and shows the
 * dialog unless it is open or the rated key exists; the rate button closes it, writes that key and
 * opens the page, while the later button only closes it. RateUsButton skips the dialog and the key
 * altogether.
 */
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

// Does not test whether the dialog is open, so callers must: an extra Uncover would lift the cover
// of another screen, such as a running ad.
void CloseRateUs() {
    NorvaStandIn& s = NorvaStandIn::Get();
    NorvaStandIn::Dialog& dialog = s.rateUsDialog;
    dialog.open = false;
    if (engine::GameObject* view = dialog.view.Get()) engine::GameObject::Destroy(view);
    dialog.view.Reset();
    s.Uncover();
}
}  // namespace

void NorvaRateUs::Popup() { NorvaService::Current().RateUsPopup(); }
void NorvaRateUs::Button() { NorvaService::Current().RateUsButton(); }

void NorvaRateUs::SetStoreAddress(const std::string& url) { NorvaStandIn::Get().storeAddress = url; }
const std::string& NorvaRateUs::StoreAddress() { return NorvaStandIn::Get().storeAddress; }

void NorvaStandIn::RateUsPopup() {
    // Only the key's presence counts, not its value. Later writes no key, so the prompt can come
    // back.
    if (rateUsDialog.open || engine::Store::HasKey(NorvaRateUs::kRatedKey)) return;
    rateUsDialog.open = true;
    Cover();
    rateUsDialog.view = engine::Ref<engine::GameObject>(NorvaOverlay::BuildDialog(
        "NorvaRateUsDialog", "Enjoying the game?", "A rating in the store helps us a lot.",
        {{"rateBtn", "Rate now", [] { NorvaStandIn::Get().RateUsRate(); }},
         {"laterBtn", "Later", [] { NorvaStandIn::Get().RateUsLater(); }}}));
}

void NorvaStandIn::RateUsButton() { OpenStorePage(); }

void NorvaStandIn::RateUsRate() {
    if (!rateUsDialog.open) return;
    // The game is uncovered and the key written before the page opens; the press itself counts as
    // having rated.
    CloseRateUs();
    engine::Store::SetString(NorvaRateUs::kRatedKey, "1");
    OpenStorePage();
}

void NorvaStandIn::RateUsLater() {
    if (rateUsDialog.open) CloseRateUs();
}

bool NorvaTestHooks::IsRateUsShown() { return NorvaStandIn::Get().rateUsDialog.open; }
void NorvaTestHooks::RateUsRate() { NorvaStandIn::Get().RateUsRate(); }
void NorvaTestHooks::RateUsLater() { NorvaStandIn::Get().RateUsLater(); }

}  // namespace norva
