// The close button of a decoration on the grave: a touch takes the decoration away (it is only
// hidden; the step controller still lists it). Game layer, cleaning.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class DeleteItem : public engine::Behaviour {
public:
    engine::GameObject* itemGo = nullptr;

    void OnMouseDown() override;
};
