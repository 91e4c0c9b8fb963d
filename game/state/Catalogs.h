// The authored catalogues: tools, decorations, special items, quiz questions and levels. Game
// layer, read-only data. An entry is known by its index in its list (what the player record
// stores). Loaded once from content/catalogs/*.json and shared by every holder, so an index
// means the same item everywhere.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/render/Sprite.h"

// An authored picture: the file it came from and the loaded sprite (null when the run has no
// image loader, as in tests that draw nothing).
struct Picture {
    std::string path;
    engine::SpritePtr sprite;
    explicit operator bool() const { return static_cast<bool>(sprite); }
};

struct ScrapeData {
    std::string name;
    int levelUnlockAt = 0;
    int karmaPtsReq = 0;
    Picture icon;
};
struct BrushData : ScrapeData {};
struct WaterData : ScrapeData {};

// How far each tool of a catalogue reaches: the factor on its step's brush radius, by list index,
// from the entry's optional "reach" (1 when not authored). Kept beside the records, which stay as
// the stored data knows them.
struct ToolReach {
    std::vector<float> owned;
    std::vector<float> video;
    static constexpr float kMin = 0.5f;
    static constexpr float kMax = 2.0f;
    float Owned(int index) const { return At(owned, index); }
    float Video(int index) const { return At(video, index); }

private:
    static float At(const std::vector<float>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : 1.0f;
    }
};

struct ScrapeScriptable {
    std::vector<ScrapeData> scrapeData;
    std::vector<ScrapeData> scrapeDataRV;
    ToolReach reach;
};
struct BrushScriptable {
    std::vector<BrushData> brushData;
    std::vector<BrushData> brushDataRV;
    ToolReach reach;
};
struct WaterScriptable {
    std::vector<WaterData> waterData;
    std::vector<WaterData> waterDataRV;
    ToolReach reach;
};

struct FlowersData {
    int levelUnlockAt = 0;
    int karmaPtsReq = 0;
    Picture flower;
};
struct CandlesData {
    int levelUnlockAt = 0;
    int karmaPtsReq = 0;
    Picture candle;
    std::string candleGo;  // the authored template's name; not read by the game
};
struct FlowersScriptable {
    std::vector<FlowersData> flowersData;
};
struct CandlesScriptable {
    std::vector<CandlesData> candlesData;
};

struct SpItemData {
    Picture iconNormal;
    Picture iconVip;
    Picture taskSprite;  // may be empty: the task hint is then hidden
};
struct SpecialItemScriptable {
    std::vector<::SpItemData> SpItemData;
};

struct WSIData {
    std::string dialog;
    std::vector<std::string> ans;
    int rightAnsIndex = 0;
};
struct WSIScriptable {
    std::vector<WSIData> wsiData;
};

// A scene as the level data names it; the game loads by name.
class SceneField {
public:
    SceneField() = default;
    SceneField(std::string name, int index) : m_SceneName(std::move(name)), m_SceneIndex(index) {}
    const std::string& SceneName() const { return m_SceneName; }
    int SceneIndex() const { return m_SceneIndex; }
    operator const std::string&() const { return m_SceneName; }
    operator int() const { return m_SceneIndex; }

private:
    std::string m_SceneAsset;  // for the authoring tools only
    std::string m_SceneName;
    int m_SceneIndex = -1;
};

struct LevelData {
    std::string levName;
    Picture unlockedSprite;
    Picture lockedSprite;
    SceneField scene;
};

class LevelsScriptable {
public:
    std::vector<LevelData> normalLevels;
    std::vector<LevelData> bonusLevels;
};

// Every catalogue of the game, as loaded from one content folder.
struct Catalogs {
    ScrapeScriptable scrape;
    BrushScriptable brush;
    WaterScriptable water;
    FlowersScriptable flowers;
    CandlesScriptable candles;
    SpecialItemScriptable specialItems;
    WSIScriptable quiz;
    LevelsScriptable levels;
    SceneField minigameScene;

    // Reads content/catalogs/*.json under contentDir and checks them against the build list
    // `scenes` (a level's scene must be in it, with its index). Every problem is listed in
    // `errors` as "file: entry: field: what"; the catalogues hold what could be read.
    static std::shared_ptr<Catalogs> Load(const std::string& contentDir, const std::vector<std::string>& scenes,
                                          std::vector<std::string>& errors);
};
