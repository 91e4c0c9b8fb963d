// Builds the cleaning part of a level scene from its level file: the dirty and clean grave, the
// paint surface with one dirt layer per cleaning step, the three screen painters with their brushes
// and tools, the change counters and their references, and the step controller holding them.
// Game layer, cleaning. The scene assembly calls BuildCleaningRig inside its scene build, then sets
// the controller's interface fields (bars, labels, icons, panels, decoration steps) itself.
//
// Level file (content/levels/levelNN.json; paths are relative to the content folder):
//   "lastStepIndex"  int, not 0: the level has decoration step 3
//   "grave" (required): { "model": "models/grave.obj" (absent: a box), "stone": "art/stone.png"
//              (absent or unreadable: a grey stone), "textureSize": 1024 (64..4096), "position":
//              [x,y,z], "scale": s (0.1..10), "viewDirection": [x,y,z] (from the grave towards the
//              camera; dirt lies only on faces turned that way), "layer": physics layer (0..31) }
//   Places and directions (positions, spots, areas) are metres within -100..100 of the origin.
//   "layers": three dirt layers in step order (scraping, brushing, washing), each
//              { "name", "mask": picture whose RGB is the dirt's colour and alpha its amount
//                (absent or unreadable: "colour" [r,g,b] over a noise pattern of "cover", the
//                share of the faces it dirties, from "seed"), "film": true lays the layer at full
//                amount over every face turned to view (the mask then gives only the colour) }
//   "counters": three { "target": amount, "threshold": amount, "endShare": share of the start
//               count (or of the layer's area when target is 255) at which the bar is full }
//   "brushRadii": three world-unit radii, 0.01..5 (scraper sphere, brush decal, hose sphere)
//   "progressTextStrings": the texts shown at a step's completion
//   "graveLook": { which grave this level shows, all optional; absent keeps grave.model and
//              grave.stone as given. "shape": one of GraveShapes() (its model
//              models/graves/<shape>.obj, atlas notes models/graves/<shape>.json), "stone": one of
//              GraveStones() (default "greyGranite"; picture art/graves/<shape>_<stone>_clean.png),
//              "engraving": entry of graves/engravings.json carved into the stone's plaque (-1,
//              the default: a blank stone), "dirtSeed": seed of the dirt patterns of every layer
//              without a mask (0, the default: each layer's own seed), "backdrop": the picture
//              of the scene the grave stands in (absent: one of the three cemeteries at random) }
//   "decorations": { "steps": what steps 3, 4 and 5 offer, each "flower", "candle" or "special"
//              (default ["flower", "candle", "special"]), "spIndex": the special item catalogue
//              entry of the special step, "spawn": [x,y,z] where a chosen flower or candle appears,
//              "area": { "min": [x,y], "max": [x,y] } the grave's front in world x-y, which a
//              dragged decoration cannot leave, "size": world height of a decoration,
//              "flowerSpots" / "candleSpots": [[x,y,z], ...] one target spot per placement,
//              "specialSpots": [[x,y,z], [x,y,z]] where the normal and the premium item stand }
// Counter references: scraping and washing count the dirt left (start = the count at the start,
// end = endShare of it); brushing counts the film brushed away within the film's area, from 0, so
// it starts near the scraping count once scraping is done (that count becomes its start).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/GameObject.h"
#include "engine/paint/PaintSurface.h"

namespace engine {
class LayerFade;
class ScreenPainter;
}
class Scrape;
class SimController;
class ToolsManager;

struct CleaningLayerDef {
    std::string name;
    std::string mask;
    glm::ivec3 colour{90, 90, 80};
    float cover = 0.5f;
    int seed = 1;
    bool film = false;
};

struct CleaningCounterDef {
    int target = 0;
    int threshold = 24;
    float endShare = 0.03f;
};

// The grave's look picked by name (see "graveLook" above).
struct GraveLookDef {
    std::string shape;  // empty: the level names its model and stone pictures itself
    std::string stone = "greyGranite";
    int engraving = -1;
    int dirtSeed = 0;
    std::string backdrop;
};

// The names a grave look may use, and the files a look stands for (relative to the content).
const std::vector<std::string>& GraveShapes();
const std::vector<std::string>& GraveStones();
struct GraveLookFiles {
    std::string model, layout, clean, wet;
};
GraveLookFiles FilesOfLook(const GraveLookDef& look);
constexpr const char* kEngravingsFile = "graves/engravings.json";

// The decoration steps of a level: which decoration each of steps 3 to 5 offers, and where they go.
// A level file that leaves a field out gets the front of the standard grave (grave.obj at
// [0, 1.6, 3], scale 1): its face at z 2.75, its foot at y 1.75.
struct DecorationDef {
    std::array<std::string, 3> steps{"flower", "candle", "special"};
    int spIndex = 0;
    glm::vec3 spawn{0.0f, 2.3f, 2.62f};
    glm::vec2 areaMin{-0.62f, 1.78f};
    glm::vec2 areaMax{0.62f, 2.95f};
    float size = 0.42f;
    std::vector<glm::vec3> flowerSpots{{-0.45f, 1.8f, 2.62f}, {0.45f, 1.8f, 2.62f}, {0.0f, 1.8f, 2.62f}};
    std::vector<glm::vec3> candleSpots{{-0.22f, 1.82f, 2.6f}, {0.22f, 1.82f, 2.6f}};
    std::vector<glm::vec3> specialSpots{{-0.32f, 2.45f, 2.64f}, {0.32f, 2.45f, 2.64f}};
};

struct CleaningLevel {
    std::string file;  // where it was read from, for messages
    int lastStepIndex = 0;
    std::string model;
    std::string stone;
    int textureSize = 1024;
    glm::vec3 position{0.0f, 2.5f, 3.0f};
    float scale = 1.0f;
    glm::vec3 viewDirection{0.0f, 0.0f, -1.0f};
    int layer = 8;
    std::array<CleaningLayerDef, 3> layers;
    std::array<CleaningCounterDef, 3> counters;
    std::array<float, 3> brushRadii{0.35f, 0.45f, 0.3f};
    std::vector<std::string> progressTextStrings;
    GraveLookDef look;
    DecorationDef decorations;
    // Not in the file: the scene sets it. Cleaning steps before it get no dirt (the first level
    // is washing only, so its stone carries only the washing dirt).
    int firstStep = 0;
};

// The paint surface's layer of a cleaning step: the washing dirt lies lowest, the moss on top.
constexpr int SurfaceLayerOf(int step) { return 2 - step; }
// Over the dirt, the stone's wet look (its "_wet" picture beside the clean one, else the stone
// darkened): the hose lays it where it washes, and it dries back by itself in kDryingSeconds.
constexpr int kWetLayer = 3;
constexpr float kDryingSeconds = 4.0f;

// Reads a level file; false with error "file: entry.field: what is wrong" on bad content.
bool LoadCleaningLevel(const std::string& path, CleaningLevel& out, std::string& error);
// The same from text already read (name is used in messages).
bool ParseCleaningLevel(const std::string& text, const std::string& name, CleaningLevel& out, std::string& error);

// What is missing for a level's grave look: its model, atlas notes, pictures and engraving,
// each as "file: graveLook.field: what is wrong". Empty for a level without a look.
std::vector<std::string> CheckGraveLook(const CleaningLevel& level, const std::string& contentDir);

// The wet picture of the level's stone (relative to the content): the look's, or the stone's
// own with "_wet" for "_clean"; empty when there is none.
std::string WetPictureOf(const CleaningLevel& level, const std::string& contentDir);

struct CleaningRig {
    SimController* sim = nullptr;
    engine::GameObject* dirtyGrave = nullptr;
    engine::GameObject* cleanGrave = nullptr;
    std::shared_ptr<engine::PaintSurface> surface;
    std::array<engine::ScreenPainter*, 3> painters{};
    std::array<Scrape*, 3> scrapes{};
    ToolsManager* toolsManager = nullptr;
    engine::LayerFade* drying = nullptr;  // dries the wet look back
};

// Every picture the rig shows or reads (full paths), for decoding them together ahead.
std::vector<std::string> PicturesOfRig(const CleaningLevel& level, const std::string& contentDir);

// Begins what the rig's build waits for: its pictures decode and its model's position map is built
// on workers while the rest of the scene is put together. BuildCleaningRig does it itself when
// nothing began it.
void StartCleaningRig(const CleaningLevel& level, const std::string& contentDir);

// Creates the rig's objects under parent (null: the scene root). contentDir prefixes the file's
// paths. Missing pictures or models fall back to generated ones with a log line.
CleaningRig BuildCleaningRig(const CleaningLevel& level, const std::string& contentDir,
                             engine::Transform* parent = nullptr);
