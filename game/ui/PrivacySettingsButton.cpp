/*
 * Chooses which legal buttons are visible each time the row is enabled, and passes their clicks
 * on. Rate-us and privacy settings go to the ad facade, while terms and privacy policy open links
 * from GameSettings and so work without it. Each handler logs a start and an end line around its
 * work.
 */
#include "game/ui/PrivacySettingsButton.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "game/services/GameSettings.h"
#include "game/services/NorvaManager.h"
#include "publisher/NorvaPrivacySettings.h"

namespace {
void Line(const std::string& text) { engine::Debug::Log(PrivacySettingsButton::kPrefix + text); }
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
// Stands in for the facade call when there is no facade, so a click that does nothing still leaves
// a warning in the log.
void NoFacade(const char* what) {
    engine::Debug::LogWarning(std::string(PrivacySettingsButton::kPrefix) + what +
                              " -> no ad facade in this run, so nothing is asked");
}
}  // namespace

void PrivacySettingsButton::OnEnable() {
    Line("OnEnable -> start");
    // Asked for the publisher's records; the screen does not depend on it.
    Line(std::string("OnEnable -> IsCCPAJurisdiction: ") + TrueFalse(norva::NorvaPrivacySettings::IsCcpaJurisdiction()));
    ShouldShowPrivacySettings();
    Line("OnEnable -> end");
}

void PrivacySettingsButton::ShouldShowPrivacySettings() {
    Line("ShouldShowPrivacySettings -> start");
    // Without a facade this stays false, so the row falls back to the policy and terms buttons.
    bool show = false;
    if (NorvaManager* facade = NorvaManager::Instance) {
        show = facade->ShouldShowPrivacySettings();
        Line(std::string("ShouldShowPrivacySettings -> ShouldShowPrivacySettings: ") +
             TrueFalse(facade->ShouldShowPrivacySettings()));
    } else {
        NoFacade("ShouldShowPrivacySettings");
    }
    // The settings button and the other two are set from opposite values, so the row shows one
    // group or the other, never both.
    if (PrivacySettings) PrivacySettings->SetActive(show);
    if (PrivacyPolicy) PrivacyPolicy->SetActive(!show);
    if (TermOfUse) TermOfUse->SetActive(!show);
    Line("ShouldShowPrivacySettings -> end");
}

void PrivacySettingsButton::OnClickRateUs() {
    Line("OnClickRateUs -> start");
    if (NorvaManager::Instance) NorvaManager::Instance->ClickRateUsButton();
    else NoFacade("OnClickRateUs");
    Line("OnClickRateUs -> end");
}

void PrivacySettingsButton::OnClickTerms() {
    // The log tags are shorter than the method names here and below: TOU for terms, PP for privacy
    // policy, PS for privacy settings.
    Line("OnClickTOU -> start");
    engine::Application::OpenURL(GameSettings::Get().termsOfUseLink);
    Line("OnClickTOU -> end");
}

void PrivacySettingsButton::OnClickPrivacy() {
    Line("OnClickPP -> start");
    engine::Application::OpenURL(GameSettings::Get().privacyPolicyLink);
    Line("OnClickPP -> end");
}

void PrivacySettingsButton::OnClickPrivacySettings() {
    Line("OnClickPS -> start");
    if (NorvaManager::Instance) NorvaManager::Instance->ShowPrivacySettings();
    else NoFacade("OnClickPS");
    Line("OnClickPS -> end");
}
