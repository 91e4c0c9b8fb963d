// The mesh holder: which mesh an object shows (and, through MeshCollider, what rays hit).
// Engine render layer. Swapping the mesh is one pointer assignment.
#pragma once
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    const MeshPtr& mesh() const { return current; }
    void SetMesh(MeshPtr mesh) { current = std::move(mesh); }

private:
    MeshPtr current;
};

}  // namespace engine
