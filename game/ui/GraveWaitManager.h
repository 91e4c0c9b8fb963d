// The screen shown while the level the player goes to waits for its grave (the browser is still
// fetching it, app/web/later.js): the scene being left dimmed under "Bringing the next grave…",
// taking every touch, and, when the grave cannot come (no network, and never fetched before),
// "This grave needs the internet once" with the way back to the level-select menu. The grave
// goes on being asked for meanwhile; if it arrives before the player goes back, the level opens.
// Game layer, presentation; scene references set by the scene assembly. Never shown in the
// window's or the headless game, whose graves are all on disk.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class GraveWaitManager : public engine::Behaviour {
public:
    static GraveWaitManager* instance;

    engine::GameObject* waitGo = nullptr;      // the dim layer over the whole screen
    engine::GameObject* bringingGo = nullptr;  // within it: the waiting line
    engine::GameObject* offlineGo = nullptr;   // within it, in the line's place: the message and the menu button

    static constexpr const char* kWaitMsg = "Bringing the next grave…";
    static constexpr const char* kOfflineMsg = "This grave needs the internet once";

    // Gives the held load up and opens the menu (of this scene, or of the first level's scene
    // when this one has none, as the quiz).
    void OnClickMenu();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
};
