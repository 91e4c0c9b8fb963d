#include "publisher/NorvaPrivacySettings.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/store/Store.h"
#include "publisher/NorvaOverlay.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

namespace {
std::optional<int> StoredInt(const char* key) {
    if (!engine::Store::HasKey(key)) return std::nullopt;
    const std::string text = engine::Store::GetString(key);
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        engine::Debug::LogWarning(std::string("Norva:: stored ") + key + " \"" + text + "\" is not a number; it is ignored");
        return std::nullopt;
    }
    return std::stoi(text);
}
}  // namespace

const char* ConsentTypeName(NorvaPrivacySettings::ConsentType consent) {
    using C = NorvaPrivacySettings::ConsentType;
    switch (consent) {
        case C::UA: return "UA";
        case C::NPA: return "NPA";
        case C::PA: return "PA";
        case C::NE: return "NE";
        case C::UNKNOWN: return "UNKNOWN";
    }
    return "UNKNOWN";
}

const char* ConsentFormTypeName(NorvaPrivacySettings::ConsentFormType formType) {
    using F = NorvaPrivacySettings::ConsentFormType;
    switch (formType) {
        case F::NONE: return "NONE";
        case F::ANY: return "ANY";
        case F::NO_PURCHASE: return "NO_PURCHASE";
    }
    return "NONE";
}

void NorvaPrivacySettings::CustomConsentSetConsent(ConsentType consent) {
    engine::Store::SetString(kConsentKey, std::to_string(static_cast<int>(consent)));
}

NorvaPrivacySettings::ConsentType NorvaPrivacySettings::CustomConsentGetConsent() {
    std::optional<int> stored = StoredInt(kConsentKey);
    if (!stored || *stored > static_cast<int>(ConsentType::UNKNOWN)) return ConsentType::UNKNOWN;
    return static_cast<ConsentType>(*stored);
}

void NorvaPrivacySettings::ForgetUser() {
    for (const char* key : {kConsentKey, kAgeKey})
        if (engine::Store::HasKey(key)) engine::Store::DeleteKey(key);
}

bool NorvaPrivacySettings::ShouldShowAgeGate() { return !Age().has_value(); }

void NorvaPrivacySettings::SetAge(int age) {
    if (age < 0 || age > kMaxAge) {
        engine::Debug::LogWarning("Norva:: age " + std::to_string(age) + " refused: an age is 0 to " +
                                  std::to_string(kMaxAge));
        return;
    }
    engine::Store::SetString(kAgeKey, std::to_string(age));
}

std::optional<int> NorvaPrivacySettings::Age() {
    std::optional<int> stored = StoredInt(kAgeKey);
    if (stored && *stored > kMaxAge) return std::nullopt;
    return stored;
}

bool NorvaPrivacySettings::IsCcpaJurisdiction() { return NorvaStandIn::Get().ccpa; }
void NorvaPrivacySettings::SetCcpaJurisdiction(bool isCcpa) { NorvaStandIn::Get().ccpa = isCcpa; }

void NorvaPrivacySettings::SetRemoteConsentMode(ConsentFormType formType) {
    NorvaStandIn::Get().remoteConsentMode = formType;
}
NorvaPrivacySettings::ConsentFormType NorvaPrivacySettings::RemoteConsentMode() {
    return NorvaStandIn::Get().remoteConsentMode;
}

Event<NorvaPrivacySettings::ConsentFormType>& NorvaPrivacySettings::OnRemoteConsentModeReadyEvent() {
    return NorvaStandIn::Get().consentModeReady;
}

void NorvaPrivacySettings::ShowPrivacySettings(std::function<void()> closedAction) {
    NorvaStandIn& s = NorvaStandIn::Get();
    if (s.privacyDialog.open) {
        if (closedAction) closedAction();
        return;
    }
    const ConsentType current = CustomConsentGetConsent();
    const std::string choice = current == ConsentType::PA    ? "personalised ads"
                               : current == ConsentType::NPA ? "non-personalised ads"
                                                             : "not chosen yet";
    s.privacyDialog.open = true;
    s.privacyDialog.closed = std::move(closedAction);
    s.Cover();
    s.privacyDialog.view = engine::Ref<engine::GameObject>(NorvaOverlay::BuildDialog(
        "NorvaPrivacyDialog", "Privacy settings",
        "Ads keep the game free. Choose whether they may be chosen for you.\nYour choice: " + choice,
        {{"personalisedBtn", "Personalised ads", [] { ChooseFromDialog(true); }},
         {"nonPersonalisedBtn", "Non-personalised ads", [] { ChooseFromDialog(false); }},
         {"closeBtn", "Close", [] { CloseDialog(); }}}));
}

bool NorvaPrivacySettings::IsPrivacyDialogShown() { return NorvaStandIn::Get().privacyDialog.open; }

void NorvaPrivacySettings::ChooseFromDialog(bool personalised) {
    if (!NorvaStandIn::Get().privacyDialog.open) return;
    CustomConsentSetConsent(personalised ? ConsentType::PA : ConsentType::NPA);
    CloseDialog();
}

void NorvaPrivacySettings::CloseDialog() {
    NorvaStandIn::Dialog& dialog = NorvaStandIn::Get().privacyDialog;
    if (!dialog.open) return;
    dialog.open = false;
    if (engine::GameObject* view = dialog.view.Get()) engine::GameObject::Destroy(view);
    dialog.view.Reset();
    NorvaStandIn::Get().Uncover();
    auto closed = std::move(dialog.closed);
    dialog.closed = nullptr;
    if (closed) closed();
}

}  // namespace norva
