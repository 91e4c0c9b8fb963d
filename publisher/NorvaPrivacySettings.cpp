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
    // Only plain digits pass, so a sign or a space is refused and the result is never negative.
    // Nine digits at most, 999999999, fit a 32-bit int, so std::stoi cannot overflow and throw.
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
    // Reached only by a value cast from a number that matches no enumerator.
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

void NorvaPrivacySettings::CustomConsentSetConsent(ConsentType consent) { NorvaService::Current().SetConsent(consent); }
NorvaPrivacySettings::ConsentType NorvaPrivacySettings::CustomConsentGetConsent() { return NorvaService::Current().Consent(); }
void NorvaPrivacySettings::ForgetUser() { NorvaService::Current().ForgetUser(); }
bool NorvaPrivacySettings::ShouldShowAgeGate() { return NorvaService::Current().ShouldShowAgeGate(); }
void NorvaPrivacySettings::SetAge(int age) { NorvaService::Current().SetAge(age); }
bool NorvaPrivacySettings::IsCcpaJurisdiction() { return NorvaService::Current().IsCcpaJurisdiction(); }
void NorvaPrivacySettings::ShowPrivacySettings(std::function<void()> closedAction) {
    NorvaService::Current().ShowPrivacySettings(std::move(closedAction));
}
Event<NorvaPrivacySettings::ConsentFormType>& NorvaPrivacySettings::OnRemoteConsentModeReadyEvent() {
    return NorvaService::Current().consentModeReady;
}

// ---------------------------------------------------------------------------------------------
// The stand-in's side: consent and age kept in the game's key-value store, an in-game dialog

void NorvaStandIn::SetConsent(NorvaPrivacySettings::ConsentType consent) {
    // The enumerator's number is what gets stored, PA as "2" for instance, so renumbering
    // ConsentType would change the meaning of consents already saved.
    engine::Store::SetString(NorvaPrivacySettings::kConsentKey, std::to_string(static_cast<int>(consent)));
}

NorvaPrivacySettings::ConsentType NorvaStandIn::Consent() {
    using ConsentType = NorvaPrivacySettings::ConsentType;
    std::optional<int> stored = StoredInt(NorvaPrivacySettings::kConsentKey);
    // A stored "7" lies past the last enumerator and reads as UNKNOWN. No lower bound is needed
    // because StoredInt gives no negative numbers.
    if (!stored || *stored > static_cast<int>(ConsentType::UNKNOWN)) return ConsentType::UNKNOWN;
    return static_cast<ConsentType>(*stored);
}

// Afterwards Consent answers UNKNOWN and Age is empty, as for a new player. A further key holding
// player data has to be added to this list.
void NorvaStandIn::ForgetUser() {
    for (const char* key : {NorvaPrivacySettings::kConsentKey, NorvaPrivacySettings::kAgeKey})
        if (engine::Store::HasKey(key)) engine::Store::DeleteKey(key);
}

void NorvaStandIn::SetAge(int age) {
    if (age < 0 || age > NorvaPrivacySettings::kMaxAge) {
        engine::Debug::LogWarning("Norva:: age " + std::to_string(age) + " refused: an age is 0 to " +
                                  std::to_string(NorvaPrivacySettings::kMaxAge));
        return;
    }
    engine::Store::SetString(NorvaPrivacySettings::kAgeKey, std::to_string(age));
}

std::optional<int> NorvaStandIn::Age() const {
    std::optional<int> stored = StoredInt(NorvaPrivacySettings::kAgeKey);
    // SetAge never writes more than kMaxAge, but the stored text may say otherwise: "131" counts
    // as no age given.
    if (stored && *stored > NorvaPrivacySettings::kMaxAge) return std::nullopt;
    return stored;
}

void NorvaStandIn::ShowPrivacySettings(std::function<void()> closedAction) {
    using ConsentType = NorvaPrivacySettings::ConsentType;
    NorvaStandIn& s = *this;
    // The dialog on screen keeps its own handler; the second caller's runs now, without waiting
    // for the player.
    if (s.privacyDialog.open) {
        if (closedAction) closedAction();
        return;
    }
    const ConsentType current = Consent();
    // UA, NE and UNKNOWN all read as not chosen yet, since only PA and NPA can be picked in this
    // dialog.
    const std::string choice = current == ConsentType::PA    ? "personalised ads"
                               : current == ConsentType::NPA ? "non-personalised ads"
                                                             : "not chosen yet";
    // Marked open before Cover sends its focus and pause messages, so a request made in answer to
    // them takes the branch above and does not build a second dialog.
    s.privacyDialog.open = true;
    s.privacyDialog.closed = std::move(closedAction);
    s.Cover();
    s.privacyDialog.view = engine::Ref<engine::GameObject>(NorvaOverlay::BuildDialog(
        "NorvaPrivacyDialog", "Privacy settings",
        "Ads keep the game free. Choose whether they may be chosen for you.\nYour choice: " + choice,
        {{"personalisedBtn", "Personalised ads", [] { NorvaStandIn::Get().ChoosePrivacy(true); }},
         {"nonPersonalisedBtn", "Non-personalised ads", [] { NorvaStandIn::Get().ChoosePrivacy(false); }},
         {"closeBtn", "Close", [] { NorvaStandIn::Get().ClosePrivacyDialog(); }}}));
}

void NorvaStandIn::ChoosePrivacy(bool personalised) {
    if (!privacyDialog.open) return;
    using ConsentType = NorvaPrivacySettings::ConsentType;
    // Stored before closing, so the closed handler already reads the new choice.
    SetConsent(personalised ? ConsentType::PA : ConsentType::NPA);
    ClosePrivacyDialog();
}

void NorvaStandIn::ClosePrivacyDialog() {
    Dialog& dialog = privacyDialog;
    // A second close would otherwise take away a cover that belongs to another screen.
    if (!dialog.open) return;
    dialog.open = false;
    if (engine::GameObject* view = dialog.view.Get()) engine::GameObject::Destroy(view);
    dialog.view.Reset();
    Uncover();
    // The handler is moved out and its slot emptied before it runs. It may then open the dialog
    // again, and the handler stored by that new request is not wiped here.
    auto closed = std::move(dialog.closed);
    dialog.closed = nullptr;
    if (closed) closed();
}

bool NorvaTestHooks::IsPrivacyDialogShown() { return NorvaStandIn::Get().privacyDialog.open; }
void NorvaTestHooks::ChoosePrivacy(bool personalised) { NorvaStandIn::Get().ChoosePrivacy(personalised); }
void NorvaTestHooks::ClosePrivacyDialog() { NorvaStandIn::Get().ClosePrivacyDialog(); }
std::optional<int> NorvaTestHooks::Age() { return NorvaStandIn::Get().Age(); }
void NorvaTestHooks::SetCcpaJurisdiction(bool isCcpa) { NorvaStandIn::Get().ccpa = isCcpa; }
void NorvaTestHooks::SetRemoteConsentMode(NorvaPrivacySettings::ConsentFormType formType) {
    NorvaStandIn::Get().remoteConsentMode = formType;
}
NorvaPrivacySettings::ConsentFormType NorvaTestHooks::RemoteConsentMode() { return NorvaStandIn::Get().remoteConsentMode; }

}  // namespace norva
