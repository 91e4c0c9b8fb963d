// The cost of one change of the player record: UpdateState writes the whole record to the store
// and reads it back. Measured on the SQLite store in a temporary directory (the real path) and on
// the memory store (the serialiser alone).
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "game/state/SaveManager.h"

namespace {

void RunUpdateState(benchmark::State& bench, engine::KeyValueStore& store) {
    engine::Engine engine;
    engine.SetStore(&store);
    auto* manager = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    if (SaveManager::Instance != manager) {
        // Another engine's store object is still registered: this one removed itself at creation.
        bench.SkipWithError("a store object of another benchmark is still live");
        return;
    }
    engine.Step(1.0 / 60.0);
    for (auto _ : bench) {
        manager->state.karmaPts += 1;
        manager->UpdateState();
        benchmark::DoNotOptimize(manager->state.karmaPts);
    }
    engine.SetStore(nullptr);
}

void BM_UpdateState_Sqlite(benchmark::State& bench) {
    auto dir = std::filesystem::temp_directory_path() / ("gravecare-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto opened = engine::SqliteStore::Open(dir.string());
    if (!opened.store) {
        bench.SkipWithError(opened.error.c_str());
        return;
    }
    RunUpdateState(bench, *opened.store);
    opened.store.reset();
    std::filesystem::remove_all(dir);
}

void BM_UpdateState_Memory(benchmark::State& bench) {
    engine::MemoryStore store;
    RunUpdateState(bench, store);
}

}  // namespace

BENCHMARK(BM_UpdateState_Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateState_Memory)->Unit(benchmark::kMicrosecond);
