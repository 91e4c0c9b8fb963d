// The generator's parts, one per kind of content; each writes its files through the sink.
// Content tool layer. Every part uses fixed seeds of its own, so parts can be re-run alone.
#pragma once

#include <string>

#include "tools/assetgen/AssetSink.h"

namespace assetgen {

void GenerateGrave(AssetSink& sink);        // models/grave.obj and art/grave/* textures
// models/graves/* and art/graves/*: the levels' graves; with the content folder the levels are
// read from, art/levels/graves/*: each normal level's menu picture of its grave.
void GenerateGraveSet(AssetSink& sink, const std::string& levelsFrom);
void GenerateTools(AssetSink& sink);        // art/tools/* icons and art/cursors/*
void GenerateDecorations(AssetSink& sink);  // art/flowers/*, art/candles/*, art/special/*
void GenerateInterface(AssetSink& sink);    // art/ui/*
void GenerateScenery(AssetSink& sink);      // art/backgrounds/*, art/levels/*, art/particles/*
void GenerateSounds(AssetSink& sink);       // sounds/*
void GenerateAppIcons(AssetSink& sink);     // icons/*: the game's home-screen icon (the web page's)

}  // namespace assetgen
