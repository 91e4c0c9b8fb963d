// A box mesh whose six faces are laid out side by side in the texture (three columns, two rows, no
// overlaps): the painting package's own test shape, and a stand-in grave when a level names no
// model. Engine paint layer. Faces wind outwards (cross(b - a, c - a) points away from the box).
#pragma once
#include <glm/glm.hpp>
#include "engine/render/Mesh.h"

namespace engine {

// size: full extent along x, y, z; cells: quads along each edge of a face (at least 1).
MeshPtr MakeAtlasBox(glm::vec3 size, int cells = 4, float uvMargin = 0.03f);

}  // namespace engine
