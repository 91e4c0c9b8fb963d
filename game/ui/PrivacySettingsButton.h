// The legal row of the settings screen: rate-us, and either the privacy-settings button (consent
// given either way) or the privacy-policy and terms-of-use buttons. Game layer; works through the
// ad facade and the system browser and writes "#### PrivacySettingsButton::  " debug lines.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class PrivacySettingsButton : public engine::Behaviour {
public:
    engine::GameObject* PrivacyPolicy = nullptr;    // authored: the privacy-policy button
    engine::GameObject* PrivacySettings = nullptr;  // authored: the privacy-settings button
    engine::GameObject* TermOfUse = nullptr;        // authored: the terms-of-use button

    static constexpr const char* kPrefix = "#### PrivacySettingsButton::  ";

    void ShouldShowPrivacySettings();
    void OnClickRateUs();
    void OnClickTerms();
    void OnClickPrivacy();
    void OnClickPrivacySettings();

    void OnEnable() override;
};
