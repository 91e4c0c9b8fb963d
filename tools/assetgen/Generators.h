// The generator's parts, one per kind of content; each writes its files through the sink.
// Content tool layer. Every part uses fixed seeds of its own, so parts can be re-run alone.
#pragma once

#include "tools/assetgen/AssetSink.h"

namespace assetgen {

void GenerateGrave(AssetSink& sink);        // models/grave.obj and art/grave/* textures
void GenerateGraveSet(AssetSink& sink);     // models/graves/* and art/graves/*: the levels' graves
void GenerateTools(AssetSink& sink);        // art/tools/* icons and art/cursors/*
void GenerateDecorations(AssetSink& sink);  // art/flowers/*, art/candles/*, art/special/*
void GenerateInterface(AssetSink& sink);    // art/ui/*
void GenerateScenery(AssetSink& sink);      // art/backgrounds/*, art/levels/*, art/particles/*
void GenerateSounds(AssetSink& sink);       // sounds/*
void GenerateAppIcons(AssetSink& sink);     // icons/*: the game's home-screen icon (the web page's)

}  // namespace assetgen
