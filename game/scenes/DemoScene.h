// The showcase scene of the engine pieces: the grave under the camera before a cemetery
// backdrop, a button that plays a sound and pops, a scrolling strip of tools, and a flower the
// player can drag. Game layer (scene assembly). It plays the first level's part until the
// cleaning rig is assembled there.
#pragma once

namespace gamescenes {

void BuildDemoScene();

}  // namespace gamescenes
