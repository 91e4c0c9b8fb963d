// A level scene: the grave and its cleaning rig from the level file, under the camera, with the
// play interface (step icons, the three-part progress bar, texts, tool choice panels), the finish
// interface and the level's shared screens. Game layer (scene assembly).
#pragma once
#include <string>

namespace gamescenes {

// levelFile is relative to the content folder ("levels/level01.json"). A level file that cannot
// be read gives a scene that says so, and the error is logged with file, entry and field.
void BuildLevelScene(const std::string& levelFile);

}  // namespace gamescenes
