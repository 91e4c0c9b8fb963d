#include "publisher/NorvaBanners.h"
#include "engine/core/GameObject.h"
#include "publisher/NorvaOverlay.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

bool NorvaBanners::Show() {
    NorvaStandIn& s = NorvaStandIn::Get();
    if (s.adMode == AdMode::None || s.adMode == AdMode::Fail) return false;
    if (s.bannerShown) return true;
    s.bannerShown = true;
    s.bannerView = engine::Ref<engine::GameObject>(NorvaOverlay::BuildBanner(kHeight, [] { OpenModalView(); }));
    s.Post([&s] { s.bannerStatus.Invoke(s.bannerShown ? kHeight : 0); });
    return true;
}

bool NorvaBanners::Hide() {
    NorvaStandIn& s = NorvaStandIn::Get();
    if (!s.bannerShown) return false;
    s.bannerShown = false;
    if (engine::GameObject* view = s.bannerView.Get()) engine::GameObject::Destroy(view);
    s.bannerView.Reset();
    CloseModalView();
    s.Post([&s] { s.bannerStatus.Invoke(s.bannerShown ? kHeight : 0); });
    return true;
}

bool NorvaBanners::IsShown() { return NorvaStandIn::Get().bannerShown; }

Event<>& NorvaBanners::OnBannersReadyEvent() { return NorvaStandIn::Get().bannersReady; }
Event<int>& NorvaBanners::OnStatusChangeEvent() { return NorvaStandIn::Get().bannerStatus; }
Event<>& NorvaBanners::OnBannersModalViewShownEvent() { return NorvaStandIn::Get().bannerModalShown; }
Event<>& NorvaBanners::OnBannersModalViewClosedEvent() { return NorvaStandIn::Get().bannerModalClosed; }

void NorvaBanners::OpenModalView() {
    NorvaStandIn& s = NorvaStandIn::Get();
    if (!s.bannerShown || s.bannerModalView) return;
    s.bannerModalView = engine::Ref<engine::GameObject>(NorvaOverlay::BuildDialog(
        "NorvaBannerModal", "About this ad", "Banners keep the game free to play.",
        {{"closeBtn", "Close", [] { CloseModalView(); }}}));
    s.bannerModalShown.Invoke();
}

void NorvaBanners::CloseModalView() {
    NorvaStandIn& s = NorvaStandIn::Get();
    engine::GameObject* view = s.bannerModalView.Get();
    if (!view) return;
    engine::GameObject::Destroy(view);
    s.bannerModalView.Reset();
    s.bannerModalClosed.Invoke();
}

}  // namespace norva
