// Reads a Wavefront OBJ mesh (v, vt, vn, f; polygons fanned into triangles). Engine render layer.
// Positions are taken as engine coordinates as written; texture v is flipped so uv (0, 0) is the
// top-left texel. Corners that share position, uv and normal become one vertex. Groups,
// materials and smoothing lines are skipped. Malformed lines give an error naming the line.
#pragma once
#include <istream>
#include <string>
#include <string_view>
#include "engine/render/Mesh.h"

namespace engine {

// The mesh, or null with error set to "file:line: what is wrong".
MeshPtr LoadObj(const std::string& path, std::string& error);
// The same from a stream, read to its end first; name is used in errors and as the mesh's name.
MeshPtr ParseObj(std::istream& in, const std::string& name, std::string& error);
// The same from text in memory.
MeshPtr ParseObjText(std::string_view text, const std::string& name, std::string& error);

}  // namespace engine
