// Counts the texels of a mask layer that still differ from a target amount by more than a
// threshold. Engine paint layer. The count follows every stroke at constant cost per painted texel
// (the surface tallies the old amounts a stroke changed; the new amount follows from the old one).
// Recount() is the full scan, kept for checks and for comparing costs. Only texels the mesh covers
// are counted, and with Area::StartedDirty only those where the layer had some amount at the start
// (so a counter whose target is the full amount counts the texels painted away, from 0).
#pragma once
#include <cstdint>
#include "engine/core/Component.h"

namespace engine {

class PaintSurface;
class PaintMask;

class ChangeCounter : public Component {
public:
    ChangeCounter() = default;
    ~ChangeCounter() override;

    enum class Area { Covered, StartedDirty };

    // Starts counting layer `layer` of surface; a full scan, once. A bad layer index leaves the
    // counter detached with a count of 0 and writes a log line.
    void Watch(PaintSurface& surface, int layer, uint8_t targetAmount, uint8_t differenceThreshold,
               Area countedArea = Area::Covered);
    void Detach();
    bool attached() const { return mask != nullptr; }

    // Texels still differing from the target: the game's only reading.
    int count = 0;
    uint8_t target = 0;
    uint8_t threshold = 0;
    Area area = Area::Covered;

    bool Differs(uint8_t amount) const {
        int d = static_cast<int>(amount) - static_cast<int>(target);
        return (d < 0 ? -d : d) > threshold;
    }
    // Scans every covered texel of the layer and sets count from scratch; returns it.
    int Recount();

private:
    friend class PaintSurface;
    friend class PaintMask;
    friend class SpotGlow;
    PaintSurface* surface = nullptr;
    PaintMask* mask = nullptr;
};

}  // namespace engine
