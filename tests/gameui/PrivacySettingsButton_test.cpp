// The legal row: which buttons each stored consent shows, and each press framed by its lines.
#include <gtest/gtest.h>
#include "game/services/GameSettings.h"
#include "game/ui/PrivacySettingsButton.h"
#include "publisher/NorvaPrivacySettings.h"
#include "publisher/NorvaRateUs.h"
#include "publisher/NorvaTestHooks.h"
#include "tests/services/FacadeRun.h"

using namespace engine;
using Consent = norva::NorvaPrivacySettings::ConsentType;

namespace {
// The row goes inactive before the component is added, so OnEnable does not run until the test
// activates the row. By then the three button fields are set, which matters because OnEnable is
// where the layout is chosen.
PrivacySettingsButton* MakeRow() {
    GameObject* row = GameObject::Create("PrivacySettingsButton");
    row->SetActive(false);
    auto* buttons = row->AddComponent<PrivacySettingsButton>();
    buttons->PrivacyPolicy = GameObject::Create("PrivacyPolicy", row->transform());
    buttons->PrivacySettings = GameObject::Create("PrivacySettings", row->transform());
    buttons->TermOfUse = GameObject::Create("TermOfUse", row->transform());
    return buttons;
}
// Builds the expected text from the class's own prefix constant, so the comparisons follow that
// constant if it changes. FacadeRun::Nv does the same for lines that the facade writes.
std::string P(const std::string& text) { return PrivacySettingsButton::kPrefix + text; }
}  // namespace

TEST(PrivacySettingsButton, StoredConsentPicksExactlyOneLayout) {
    FacadeRun run;
    run.Frames(1);
    PrivacySettingsButton* row = MakeRow();
    // NPA and PA show the settings button alone; UA, NE and UNKNOWN show the policy and the terms
    // instead. UNKNOWN, for example, gives settings = false, so PrivacySettings must be inactive
    // and the other two active.
    for (Consent c : {Consent::UA, Consent::NPA, Consent::PA, Consent::NE, Consent::UNKNOWN}) {
        norva::NorvaPrivacySettings::CustomConsentSetConsent(c);
        const bool settings = c == Consent::NPA || c == Consent::PA;
        // Taken after the consent is stored and before the row is enabled, so the first and last
        // lines read below belong to this round's OnEnable.
        const size_t before = run.LineCount();
        row->gameObject()->SetActive(true);
        EXPECT_EQ(row->PrivacySettings->activeSelf(), settings) << norva::ConsentTypeName(c);
        EXPECT_EQ(row->PrivacyPolicy->activeSelf(), !settings) << norva::ConsentTypeName(c);
        EXPECT_EQ(row->TermOfUse->activeSelf(), !settings) << norva::ConsentTypeName(c);
        const auto lines = run.LinesFrom(before);
        EXPECT_EQ(lines.front(), P("OnEnable -> start"));
        EXPECT_EQ(lines.back(), P("OnEnable -> end"));
        EXPECT_EQ(run.Count(P(std::string("ShouldShowPrivacySettings -> ShouldShowPrivacySettings: ") +
                              (settings ? "True" : "False"))) > 0, true);
        // The next round needs a real change from inactive to active. If the row stayed active,
        // OnEnable would not run again and the new consent would not reach the buttons.
        row->gameObject()->SetActive(false);
    }
}

TEST(PrivacySettingsButton, EachPressWritesStartActionEndInOrder) {
    FacadeRun run;
    run.Frames(1);
    PrivacySettingsButton* row = MakeRow();
    row->gameObject()->SetActive(true);
    // The opened addresses are kept by the recording platform, not by the general interface, hence
    // the cast. The assertion ends the test before a null pointer could be used.
    auto* platform = dynamic_cast<RecordingPlatformServices*>(run.engine.platform);
    ASSERT_NE(platform, nullptr);

    size_t before = run.LineCount();
    row->OnClickRateUs();
    // The whole list is compared, so an extra line or a changed order fails too. The facade's line
    // in the middle shows that its call happens between start and end.
    EXPECT_EQ(run.LinesFrom(before), (std::vector<std::string>{P("OnClickRateUs -> start"), FacadeRun::Nv("ClickRateUsButton"),
                                                               P("OnClickRateUs -> end")}));
    EXPECT_EQ(platform->openedUrls.back(), GameSettings::Get().storeLink);

    before = run.LineCount();
    row->OnClickPrivacySettings();
    // The dialog covers the game, so the facade hears the focus go and the pause, as on a phone.
    EXPECT_EQ(run.LinesFrom(before), (std::vector<std::string>{P("OnClickPS -> start"), FacadeRun::Nv("ShowPrivacySettings"),
                                                               FacadeRun::Nv("OnApplicationFocus -> hasFocus = False"),
                                                               FacadeRun::Nv("OnApplicationPause -> pauseStatus = True"),
                                                               P("OnClickPS -> end")}));
    EXPECT_TRUE(norva::NorvaTestHooks::IsPrivacyDialogShown());

    before = run.LineCount();
    row->OnClickTerms();
    row->OnClickPrivacy();
    EXPECT_EQ(run.LinesFrom(before), (std::vector<std::string>{P("OnClickTOU -> start"), P("OnClickTOU -> end"),
                                                               P("OnClickPP -> start"), P("OnClickPP -> end")}));
    // Takes the last two addresses in the order of the presses, terms first and then privacy. The
    // store link opened by the first press lies before them and stays out.
    const std::vector<std::string> pages(platform->openedUrls.end() - 2, platform->openedUrls.end());
    EXPECT_EQ(pages, (std::vector<std::string>{GameSettings::Get().termsOfUseLink, GameSettings::Get().privacyPolicyLink}));
}
