#include "publisher/NorvaBanners.h"
#include "engine/core/GameObject.h"
#include "publisher/NorvaOverlay.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

bool NorvaBanners::Show() { return NorvaService::Current().ShowBanner(); }
bool NorvaBanners::Hide() { return NorvaService::Current().HideBanner(); }

Event<>& NorvaBanners::OnBannersReadyEvent() { return NorvaService::Current().bannersReady; }
Event<int>& NorvaBanners::OnStatusChangeEvent() { return NorvaService::Current().bannerStatus; }
Event<>& NorvaBanners::OnBannersModalViewShownEvent() { return NorvaService::Current().bannerModalShown; }
Event<>& NorvaBanners::OnBannersModalViewClosedEvent() { return NorvaService::Current().bannerModalClosed; }

bool NorvaStandIn::ShowBanner() {
    if (adMode == AdMode::None || adMode == AdMode::Fail) return false;
    // A repeated Show succeeds without building a second strip or sending another notice.
    if (bannerShown) return true;
    bannerShown = true;
    bannerView = engine::Ref<engine::GameObject>(
        NorvaOverlay::BuildBanner(NorvaBanners::kHeight, [] { NorvaStandIn::Get().OpenBannerModal(); }));
    // The height is worked out when the post runs, not now: Show followed by Hide before then
    // sends 0 twice, never an outdated 150.
    Post([this] { bannerStatus.Invoke(bannerShown ? NorvaBanners::kHeight : 0); });
    return true;
}

bool NorvaStandIn::HideBanner() {
    if (!bannerShown) return false;
    bannerShown = false;
    if (engine::GameObject* view = bannerView.Get()) engine::GameObject::Destroy(view);
    bannerView.Reset();
    // The dialog belongs to the banner and goes with it; its closed event therefore comes before
    // the posted height.
    CloseBannerModal();
    Post([this] { bannerStatus.Invoke(bannerShown ? NorvaBanners::kHeight : 0); });
    return true;
}

void NorvaStandIn::OpenBannerModal() {
    // A second tap while the dialog is open is ignored.
    if (!bannerShown || bannerModalView) return;
    bannerModalView = engine::Ref<engine::GameObject>(NorvaOverlay::BuildDialog(
        "NorvaBannerModal", "About this ad", "Banners keep the game free to play.",
        {{"closeBtn", "Close", [] { NorvaStandIn::Get().CloseBannerModal(); }}}));
    bannerModalShown.Invoke();
}

void NorvaStandIn::CloseBannerModal() {
    engine::GameObject* view = bannerModalView.Get();
    if (!view) return;
    engine::GameObject::Destroy(view);
    // Cleared before the event, so a listener that calls back in finds no dialog and a second
    // close does nothing.
    bannerModalView.Reset();
    bannerModalClosed.Invoke();
}

bool NorvaTestHooks::IsBannerShown() { return NorvaStandIn::Get().bannerShown; }
void NorvaTestHooks::OpenBannerModal() { NorvaStandIn::Get().OpenBannerModal(); }
void NorvaTestHooks::CloseBannerModal() { NorvaStandIn::Get().CloseBannerModal(); }

}  // namespace norva
