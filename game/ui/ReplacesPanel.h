// A panel that takes another's place on screen (the unlock screen and the bonus bar over the
// finish panel): while it shows, the panel it replaces is hidden, so two frames never show one
// over the other; when it goes, that panel comes back as it was. Game layer.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ReplacesPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> replaced;  // authored: the panel this one stands in for

    void OnEnable() override;
    void OnDisable() override;

private:
    bool hidIt = false;
};
