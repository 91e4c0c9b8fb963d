// The shared screens of a level scene, as the scene editor would have placed them: the audio
// manager with its sounds and music, the random cemetery backdrop, the settings panel behind the
// gear button, the message and no-video popups and the karma counter. Game layer (scene
// assembly); call inside a scene build. Canvas units of the 1080x1920 portrait canvas.
#pragma once
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class AudioManager;
class SettingManager;

namespace gamescenes {

// A root "AudioManager" with one sound source per field (children named after the fields) and
// the looping "Music" source; both mixer fields name the engine's mixer.
AudioManager* BuildAudioManager();

// A root canvas drawn behind the 3D scene: "BackdropCanvas/BackgroundManager" with its bg and a
// soft bg2 haze of the same picture, one of the three cemetery times of day.
// pictures: the scenes it picks from (relative to the content folder); empty: the three
// cemeteries of BackdropPictures().
void BuildBackdrop(const std::vector<std::string>& pictures = {});
// The cemeteries by day, at dusk and at night.
std::vector<std::string> BackdropPictures();

// The gear button (canvas/settingsBtn, top right) and "canvas/SettingManager/settingsGo", the
// panel it opens (hidden at start). Build it after the other screens of the canvas so the panel
// draws over them. When BuildAudioManager ran before, the audio manager's switch images are the
// panel's sound and vibration switches.
SettingManager* BuildSettings(engine::Transform* canvas, engine::GameObject*& settingsGo);

// canvas/MsgPopup/msgPopup, canvas/PopupManager/adsPopup (both hidden until asked for) and the
// karma counter canvas/DisplayKarmaPts at the top left.
void BuildPopups(engine::Transform* canvas);

// "GraveWaitCanvas/GraveWaitManager/waitGo", the dim screen over all others while the next
// level's grave is on its way, with "waitGo/offlineGo" (the message and "menuBtnGo") for a
// grave that cannot come; both hidden until a load waits.
void BuildGraveWait();

}  // namespace gamescenes
