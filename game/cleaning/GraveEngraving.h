// The inscription on a grave: who lies there, their years and a short line of remembrance, read
// from the engravings file and carved into the stone picture's plaque when the level loads.
// Game layer, cleaning. Carving needs the platform's text renderer; without one (a run that
// draws nothing) the stone stays blank.
#pragma once
#include <string>
#include <glm/glm.hpp>
#include "engine/render/Texture.h"

struct GraveEngraving {
    std::string name;
    std::string dates;
    std::string line;
};

// Entry index of the engravings file; false with "file: engravings[i].field: what is wrong".
bool LoadGraveEngraving(const std::string& path, int index, GraveEngraving& out, std::string& error);
// The plaque of a shape's atlas notes (texture fractions u0, v0, u1, v1 from the top left).
bool LoadGravePlaque(const std::string& path, glm::vec4& plaque, std::string& error);
// Cuts the three lines into the stone within the plaque: dark grooves in a light stone, gilded
// letters in a dark one, each groove's lower-right wall catching the light.
void CarveGraveEngraving(engine::Texture& stone, glm::vec4 plaque, const GraveEngraving& engraving,
                         const std::string& fontFile);
