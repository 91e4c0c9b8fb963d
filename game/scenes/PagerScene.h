// A test scene for the snap-scrolling pager: four pages of tools under a title, the previous and
// next arrows at the sides and a row of page dots below. Game layer (scene assembly); reachable
// with `--scene Pager`. Objects: "Canvas/Pager" (ScrollRect + SnapScroll), "Pager/Content/page1"...,
// "Canvas/prevButton", "Canvas/nextButton", "Canvas/pageSelectionIcons/dot1"...
#pragma once

namespace gamescenes {

void BuildPagerScene();

}  // namespace gamescenes
