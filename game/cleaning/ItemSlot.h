// An interface slot that a dragged interface element snaps into when dropped on it. Game layer,
// cleaning. A drop with nothing dragged does nothing.
#pragma once
#include "engine/core/Behaviour.h"

class ItemSlot : public engine::Behaviour {
public:
    void OnDrop(engine::PointerEventData& e) override;
};
