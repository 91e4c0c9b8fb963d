#include "game/scenes/LevelUi.h"
#include <algorithm>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/UiBuild.h"
#include "game/ui/AudioManager.h"
#include "game/ui/BackgroundManager.h"
#include "game/ui/DisplayKarmaPts.h"
#include "game/ui/GraveWaitManager.h"
#include "game/ui/MsgPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PrivacySettingsButton.h"
#include "game/ui/SettingManager.h"

using namespace engine;

namespace gamescenes {

namespace {

const glm::vec2 kCentre{0.5f, 0.5f};
const glm::vec4 kInk{0.27f, 0.20f, 0.38f, 1.0f};  // dark text on the light frames
const glm::vec4 kPanelInk = kInk;                 // the same, by a name the builders outside can see
const glm::vec4 kSwitchOff{0.55f, 0.55f, 0.58f, 1.0f};
const glm::vec4 kSwitchOn{1.0f, 1.0f, 1.0f, 1.0f};

AudioSource* AddSound(const char* name, Transform* parent, const std::string& file, const std::string& group) {
    GameObject* go = GameObject::Create(name, parent);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = AudioClip::Load(ContentPath("sounds/" + file));
    source->outputGroup = group;
    return source;
}

Text* AddInk(const std::string& name, Transform* parent, const std::string& words, int size, glm::vec2 position,
             glm::vec2 box, TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text* text = AddText(name, parent, words, size, kCentre, position, box);
    text->color = kInk;
    text->alignment = alignment;
    return text;
}

// One row of the settings panel: its caption on the left, its control on the right.
void AddCaption(Transform* panel, const std::string& words, float y) {
    AddInk("caption", panel, words, 52, {-150.0f, y}, {460.0f, 120.0f}, TextAnchor::MiddleLeft);
}

Button* AddSwitch(const std::string& name, Transform* panel, const std::string& onPicture, float y) {
    return AddButton(name, panel, onPicture, "", kCentre, {250.0f, y}, {140.0f, 140.0f});
}

}  // namespace

AudioManager* BuildAudioManager() {
    GameObject* go = GameObject::Create("AudioManager");
    auto* audio = go->AddComponent<AudioManager>();
    Transform* root = go->transform();
    audio->btnClick = AddSound("btnClick", root, "btnClick.wav", "SFX");
    audio->startStep = AddSound("startStep", root, "startStep.wav", "SFX");
    audio->stepComplete = AddSound("stepComplete", root, "stepComplete.wav", "SFX");
    audio->buyItem = AddSound("buyItem", root, "buyItem.wav", "SFX");
    audio->error = AddSound("error", root, "error.wav", "SFX");
    // The one engine mixer exposes "masterVol" and "musicVol", as the finish screen's dip needs.
    audio->masterAM = &AudioMixer::Get();
    audio->soundSprites = {SharedSprite("art/ui/sound_off.png"), SharedSprite("art/ui/sound_on.png")};
    audio->vibrationSprites = {SharedSprite("art/ui/vibration_off.png"), SharedSprite("art/ui/vibration_on.png")};

    AudioSource* music = AddSound("Music", root, "music.wav", "Music");
    music->loop = true;
    music->volume = 0.6f;
    music->playOnAwake = true;
    return audio;
}

std::vector<std::string> BackdropPictures() {
    return {"art/backgrounds/cemetery_day.png", "art/backgrounds/cemetery_dusk.png", "art/backgrounds/cemetery_night.png"};
}

void BuildBackdrop(const std::vector<std::string>& pictures) {
    GameObject* canvasGo = GameObject::Create("BackdropCanvas");
    canvasGo->AddComponent<Canvas>()->behindScene = true;
    GameObject* go = GameObject::Create("BackgroundManager", canvasGo->transform());
    Rect(go, kCentre, {0, 0}, {0, 0})->StretchToParent();
    auto* backgrounds = go->AddComponent<BackgroundManager>();

    std::vector<SpritePtr> times;
    for (const std::string& picture : pictures.empty() ? BackdropPictures() : pictures) times.push_back(SharedSprite(picture));
    backgrounds->bgSps = times;
    // The second layer is the same picture a little larger and faint: a soft haze over the
    // stones that keeps each pair matched whichever time of day is drawn.
    backgrounds->bg2Sps = times;

    backgrounds->bg = AddImage("bg", go->transform(), "", kCentre, {0, 0}, {1080, 1920});
    backgrounds->bg->rectTransform()->StretchToParent();
    backgrounds->bg2 = AddImage("bg2", go->transform(), "", kCentre, {0, 0}, {1080, 1920});
    backgrounds->bg2->rectTransform()->StretchToParent();
    backgrounds->bg2->transform()->localScale = glm::vec3(1.06f);
    backgrounds->bg2->color = {1.0f, 1.0f, 1.0f, 0.28f};
    for (Image* layer : {backgrounds->bg, backgrounds->bg2}) {
        layer->sprite = times[std::min<size_t>(1, times.size() - 1)];  // until the manager picks, and if it cannot
        layer->raycastTarget = false;
    }
}

SettingManager* BuildSettings(Transform* canvas, GameObject*& settingsGo) {
    GameObject* managerGo = GameObject::Create("SettingManager", canvas);
    Rect(managerGo, kCentre, {0, 0}, {0, 0})->StretchToParent();
    // On an object that stays active, so the panel wakes with the scene: its pause listener must
    // be there before the first video, not only once the player has opened the panel.
    auto* panel = managerGo->AddComponent<SettingManager>();
    panel->audioMixer = &AudioMixer::Get();
    panel->onOffColors = {kSwitchOff, kSwitchOn};
    panel->musicSprites = {SharedSprite("art/ui/music_off.png"), SharedSprite("art/ui/music_on.png")};
    panel->sfxSprites = {SharedSprite("art/ui/sound_off.png"), SharedSprite("art/ui/sound_on.png")};
    panel->vibSprites = {SharedSprite("art/ui/vibration_off.png"), SharedSprite("art/ui/vibration_on.png")};

    // A dim full-screen layer: while the panel is open nothing behind it takes the finger.
    Image* dim = AddImage("settingsGo", managerGo->transform(), "", kCentre, {0, 0}, {0, 0});
    dim->rectTransform()->StretchToParent();
    dim->color = {0.0f, 0.0f, 0.0f, 0.6f};
    settingsGo = dim->gameObject();
    Transform* frame = AddImage("panel", settingsGo->transform(), "art/ui/popup_frame.png", kCentre, {0, 40},
                                {920, 1300})->transform();
    AddFrameTitle(frame, "Settings", 76, {0, -110}, {700, 110}, kPanelInk);

    Button* music = AddSwitch("musicImg", frame, "art/ui/music_on.png", 370);
    AddCaption(frame, "Music", 370);
    panel->musicImg = music->gameObject()->GetComponent<Image>();
    music->onClick.Bind(panel, &SettingManager::OnClickMusic);

    Button* sfx = AddSwitch("sfxImg", frame, "art/ui/sound_on.png", 210);
    AddCaption(frame, "Sound", 210);
    panel->sfxImg = sfx->gameObject()->GetComponent<Image>();
    sfx->onClick.Bind(panel, &SettingManager::OnClickSFX);

    Button* vib = AddSwitch("vibImg", frame, "art/ui/vibration_on.png", 50);
    AddCaption(frame, "Vibration", 50);
    panel->vibImg = vib->gameObject()->GetComponent<Image>();
    vib->onClick.Bind(panel, &SettingManager::OnClickVibration);

    Button* autoComplete = AddButton("autoCompleteBtn", frame, "art/ui/button_wide.png", "", kCentre, {220, -110},
                                     {280, 110});
    AddCaption(frame, "Auto Complete", -110);
    panel->autoCompOnText = AddText("autoCompOnText", autoComplete->transform(), "OFF", 48, kCentre, {0, 0}, {250, 90});
    panel->autoCompOnText->color = gamescenes::kButtonInk;
    autoComplete->onClick.Bind(panel, &SettingManager::OnClickAutoComplete);

    // The audio manager shows the same two switches, so its pictures are the panel's. Its master
    // level follows the sound switch at once: otherwise a sound switched back on here would stay
    // silent under the master level until the next scene.
    if (GameObject* audioGo = GameObject::Find("AudioManager")) {
        if (auto* audio = audioGo->GetComponent<AudioManager>()) {
            audio->soundImg = panel->sfxImg;
            audio->vibrationImg = panel->vibImg;
            sfx->onClick.Bind(audio, &AudioManager::CheckSound);
        }
    }

    // The legal row: rate-us, then either the privacy-settings button or policy and terms.
    GameObject* legalGo = GameObject::Create("PrivacySettingsButton", frame);
    Rect(legalGo, kCentre, {0, -340}, {860, 300});
    auto* legal = legalGo->AddComponent<PrivacySettingsButton>();
    Transform* legalRow = legalGo->transform();
    AddButton("rateUsBtn", legalRow, "art/ui/button_wide.png", "Rate Us", kCentre, {0, 80}, {420, 120})
        ->onClick.Bind(legal, &PrivacySettingsButton::OnClickRateUs);
    Button* policy = AddButton("PrivacyPolicy", legalRow, "art/ui/button_wide_grey.png", "Privacy Policy", kCentre,
                               {-205, -70}, {400, 115});
    policy->onClick.Bind(legal, &PrivacySettingsButton::OnClickPrivacy);
    legal->PrivacyPolicy = policy->gameObject();
    Button* terms = AddButton("TermOfUse", legalRow, "art/ui/button_wide_grey.png", "Terms of Use", kCentre,
                              {205, -70}, {400, 115});
    terms->onClick.Bind(legal, &PrivacySettingsButton::OnClickTerms);
    legal->TermOfUse = terms->gameObject();
    Button* privacy = AddButton("PrivacySettings", legalRow, "art/ui/button_wide_grey.png", "Privacy Settings",
                                kCentre, {0, -70}, {520, 115});
    privacy->onClick.Bind(legal, &PrivacySettingsButton::OnClickPrivacySettings);
    legal->PrivacySettings = privacy->gameObject();

    // Bold and in the panel's ink: thin small letters fade into the cream on a small screen.
    panel->versionText = AddText("versionText", frame, "", 40, kCentre, {0, -560}, {600, 64});
    panel->versionText->color = kPanelInk;

    // Opening and closing as the level-select menu does: the click sound, the panel switched,
    // then the switches brought up to date.
    Ref<GameObject> panelRef(settingsGo);
    Ref<SettingManager> managerRef(panel);
    auto toggle = [panelRef, managerRef] {
        AudioManager::PlaySound(&AudioManager::btnClick);
        if (GameObject* go = panelRef.Get()) go->SetActive(!go->activeSelf());
        if (SettingManager* manager = managerRef.Get()) manager->CheckSettings();
    };
    AddButton("settingsBtn", canvas, "art/ui/gear.png", "", {1.0f, 1.0f}, {-95, -95}, {130, 130})->onClick.Bind(toggle);
    AddButton("closeBtn", frame, "art/ui/close.png", "", kCentre, {400, 590}, {110, 110})->onClick.Bind(toggle);

    settingsGo->SetActive(false);
    return panel;
}

void BuildPopups(Transform* canvas) {
    // The popups only show; they never take the finger from the tool or the buttons under them.
    GameObject* msgGo = GameObject::Create("MsgPopup", canvas);
    Rect(msgGo, kCentre, {0, 0}, {0, 0})->StretchToParent();
    auto* msg = msgGo->AddComponent<MsgPopup>();
    // Wide enough that the longest message (a save that failed, with its reason) keeps to two
    // lines, well in from the frame's border.
    Image* msgFrame = AddImage("msgPopup", msgGo->transform(), "art/ui/popup_frame.png", kCentre, {0, 260}, {920, 300});
    msgFrame->raycastTarget = false;
    msg->msgPopup = msgFrame->gameObject();
    msg->msgText = AddInk("msgText", msgFrame->transform(), "", 44, {0, 0}, {820, 220});
    msg->msgPopup->SetActive(false);

    GameObject* adsGo = GameObject::Create("PopupManager", canvas);
    Rect(adsGo, kCentre, {0, 0}, {0, 0})->StretchToParent();
    auto* ads = adsGo->AddComponent<PopupManager>();
    Image* adsFrame = AddImage("adsPopup", adsGo->transform(), "art/ui/popup_frame.png", kCentre, {0, 200}, {760, 520});
    adsFrame->raycastTarget = false;
    // The first label is the popup's wording; the run's record names the popup by it.
    AddInk("adsText", adsFrame->transform(), "No video available right now. Please try again later.", 50, {0, -60},
           {660, 260});
    AddImage("videoIcon", adsFrame->transform(), "art/ui/video.png", kCentre, {0, 140}, {140, 140})->raycastTarget = false;
    ads->adsPopup = adsFrame->gameObject();
    ads->adsPopup->SetActive(false);

    Image* counterBack = AddImage("DisplayKarmaPts", canvas, "art/ui/panel.png", {0.0f, 1.0f}, {210, -95}, {360, 120});
    counterBack->raycastTarget = false;
    auto* counter = counterBack->gameObject()->AddComponent<DisplayKarmaPts>();
    AddImage("karmaIcon", counterBack->transform(), "art/ui/karma_coin.png", {0.0f, 0.5f}, {65, 0}, {96, 96})
        ->raycastTarget = false;
    counter->karmaPtsText = AddInk("karmaPtsText", counterBack->transform(), "0", 56, {50, 0}, {230, 100},
                                   TextAnchor::MiddleLeft);
}

void BuildGraveWait() {
    // Above every other screen of the scene, the settings panel included.
    GameObject* managerGo = GameObject::Create("GraveWaitManager", AddCanvas("GraveWaitCanvas", 20));
    Rect(managerGo, kCentre, {0, 0}, {0, 0})->StretchToParent();
    auto* wait = managerGo->AddComponent<GraveWaitManager>();
    // The dim layer takes every touch: the scene behind waits with the player.
    Image* dim = AddImage("waitGo", managerGo->transform(), "", kCentre, {0, 0}, {0, 0});
    dim->rectTransform()->StretchToParent();
    dim->color = {0.0f, 0.0f, 0.0f, 0.6f};
    wait->waitGo = dim->gameObject();
    Text* line = AddText("waitText", dim->transform(), GraveWaitManager::kWaitMsg, 64, kCentre, {0, 0}, {960, 140});
    line->color = {0.96f, 0.96f, 0.96f, 1.0f};
    wait->bringingGo = line->gameObject();
    Image* frame = AddImage("offlineGo", dim->transform(), "art/ui/popup_frame.png", kCentre, {0, 0}, {900, 620});
    wait->offlineGo = frame->gameObject();
    AddInk("offlineText", frame->transform(), GraveWaitManager::kOfflineMsg, 62, {0, 110}, {760, 240});
    Button* menu = AddButton("menuBtnGo", frame->transform(), "art/ui/button_wide.png", "Menu", kCentre, {0, -130},
                             {520, 150});
    menu->onClick.Bind(wait, &GraveWaitManager::OnClickMenu);
    wait->offlineGo->SetActive(false);
    wait->waitGo->SetActive(false);
}

}  // namespace gamescenes
