// The publisher's consent and age gate: the player's ad consent kept in the key-value store,
// the consent mode the publisher's remote configuration asks for, the CCPA test, the privacy
// dialog, and forgetting the user. Publisher layer (stand-in); all static, per engine.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include "publisher/NorvaEvent.h"

namespace norva {

class NorvaPrivacySettings {
public:
    enum class ConsentType { UA = 0, NPA = 1, PA = 2, NE = 3, UNKNOWN = 4 };
    enum class ConsentFormType { NONE = 0, ANY = 1, NO_PURCHASE = 2 };

    // Store keys; ForgetUser removes all of them.
    static constexpr const char* kConsentKey = "norva.consent";
    static constexpr const char* kAgeKey = "norva.age";
    static constexpr int kMaxAge = 130;

    static void CustomConsentSetConsent(ConsentType consent);
    // The stored consent; UNKNOWN when none is stored or the stored text is not a consent value.
    static ConsentType CustomConsentGetConsent();
    static void ForgetUser();
    // True until an age has been given.
    static bool ShouldShowAgeGate();
    // Ages outside 0..kMaxAge are refused with a warning and change nothing.
    static void SetAge(int age);
    static bool IsCcpaJurisdiction();

    // The privacy dialog: the player picks personalised or non-personalised ads, or closes it.
    // closedAction (may be empty) runs once when the dialog closes; a request while the dialog is
    // open already runs its closedAction at once.
    static void ShowPrivacySettings(std::function<void()> closedAction);

    // Raised in the frame after NorvaCore::Setup with the consent mode the publisher asks for.
    static Event<ConsentFormType>& OnRemoteConsentModeReadyEvent();
};

const char* ConsentTypeName(NorvaPrivacySettings::ConsentType consent);
const char* ConsentFormTypeName(NorvaPrivacySettings::ConsentFormType formType);

}  // namespace norva
