// A run of the first scene with the ad facade on a memory store, for the facade's tests.
#pragma once
#include <algorithm>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/services/NorvaManager.h"

// Boots an engine whose first scene holds the ad facade, then offers stepping at 60 frames a
// second and searches of the log. The constructor only loads the scene; the facade's Start waits
// for the first call of Frames, so a test can add handlers before it.
struct FacadeRun {
    engine::MemoryStore store;  // outlives the engine
    engine::Engine engine;

    explicit FacadeRun(std::vector<std::string> extraScenes = {}) {
        engine.SetStore(&store);
        std::vector<std::string> scenes{"Boot"};
        scenes.insert(scenes.end(), extraScenes.begin(), extraScenes.end());
        engine.scenes.SetBuildList(scenes);
        engine.scenes.Register("Boot", [] { engine::GameObject::Create("NorvaManager")->AddComponent<NorvaManager>(); });
        // Extra scenes begin empty and take build indices from 1; a test may register a builder
        // over them before loading.
        for (const std::string& name : extraScenes) engine.scenes.Register(name, [] {});
        engine.LoadSceneNow(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    // Adding a half rounds to the nearest frame: 1.1 s gives 66.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    size_t LineCount() const { return engine.log.lines.size(); }
    // Log messages from index `from` on.
    std::vector<std::string> LinesFrom(size_t from) const {
        std::vector<std::string> out;
        for (size_t i = from; i < engine.log.lines.size(); ++i) out.push_back(engine.log.lines[i].message);
        return out;
    }
    // Counts whole-message matches, so expected text needs the prefix that Nv adds.
    int Count(const std::string& message) const {
        return static_cast<int>(std::count_if(engine.log.lines.begin(), engine.log.lines.end(),
                                              [&](const auto& line) { return line.message == message; }));
    }
    static std::string Nv(const std::string& text) { return std::string(NorvaManager::kPrefix) + text; }
};
