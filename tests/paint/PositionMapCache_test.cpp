// Position maps kept for the next load: a map read back from its packed file is the map that was
// built and a damaged one is never read, a map begun ahead on a worker is the map built in place,
// the game's grave models map exactly as they always have, one model's map is shared while
// surfaces hold it, and a surface made on a shared map with its layers added at once composes exactly as
// one that built its own map and added them one by one.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "engine/paint/AtlasBox.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PositionMapCache.h"
#include "engine/render/CacheFile.h"
#include "engine/render/ObjLoader.h"
#include "game/state/ContentFiles.h"

using namespace engine;

namespace {

std::string FreshDir(const std::string& name) {
    const std::string dir = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void ExpectSameMap(const PositionMap& a, const PositionMap& b) {
    ASSERT_EQ(a.coveredCount(), b.coveredCount());
    ASSERT_EQ(a.cellCount(), b.cellCount());
    EXPECT_EQ(a.gridSize(), b.gridSize());
    EXPECT_EQ(a.cellStarts(), b.cellStarts());
    EXPECT_EQ(a.texelsOfEntries(), b.texelsOfEntries());
    for (size_t e = 0; e < a.coveredCount(); ++e) {
        ASSERT_EQ(a.entries()[e].position, b.entries()[e].position) << e;
        ASSERT_EQ(a.normals()[e], b.normals()[e]) << e;
        ASSERT_EQ(a.cellOfEntry(static_cast<uint32_t>(e)), b.cellOfEntry(static_cast<uint32_t>(e))) << e;
    }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) ASSERT_EQ(a.EntryOf(x, y), b.EntryOf(x, y)) << x << "," << y;
    for (uint32_t c = 0; c < a.cellCount(); ++c) {
        EXPECT_EQ(a.cellShape(c).lo, b.cellShape(c).lo);
        EXPECT_EQ(a.cellShape(c).cosSpread, b.cellShape(c).cosSpread);
        EXPECT_EQ(a.cellTexels(c).x1, b.cellTexels(c).x1);
    }
}

}  // namespace

// A map read back from its packed file is the map that was built; a changed model, a file cut
// short or with a byte changed is never read (the map is built and written again); a map begun
// ahead on a worker is the map built in place, and the one Get then hands out.
TEST(PositionMapCache, ReadsBackWhatWasBuiltAndNeverAnotherModelsMap) {
    const std::string dir = FreshDir("gc_posmap_cache");
    MeshPtr box = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 3);
    const PositionMap built(*box, 128, 128);
    const uint64_t key = PositionMapCache::KeyOf(*box, 128, 128);
    const std::string file = PositionMapCache::FileOf(dir, key);
    ASSERT_TRUE(PositionMapCache::Write(built, file, key));
    auto read = PositionMapCache::Read(file, key);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->error().empty());
    ExpectSameMap(built, *read);

    // The key follows the model's content and the size.
    MeshPtr moved = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 3);
    moved->positions[0].x += 0.01f;
    EXPECT_NE(PositionMapCache::KeyOf(*moved, 128, 128), key);
    EXPECT_NE(PositionMapCache::KeyOf(*box, 128, 64), key);
    EXPECT_EQ(PositionMapCache::Read(file, key + 1), nullptr) << "a file is read only for its own key";

    // A byte changed inside the packed map, or the file cut short, is refused.
    const auto size = std::filesystem::file_size(file);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(static_cast<std::streamoff>(size / 2));
        char c = 0;
        f.get(c);
        f.seekp(static_cast<std::streamoff>(size / 2));
        f.put(static_cast<char>(c ^ 0x10));
    }
    EXPECT_EQ(PositionMapCache::Read(file, key), nullptr);
    std::filesystem::resize_file(file, size / 2);
    EXPECT_EQ(PositionMapCache::Read(file, key), nullptr);
    // The cache builds the map again rather than use it, and writes it afresh once handed out.
    auto rebuilt = PositionMapCache::Get(*box, 128, 128, dir);
    ExpectSameMap(built, *rebuilt);
    PositionMapCache::FinishWrites();
    EXPECT_EQ(std::filesystem::file_size(file), size) << "the damaged file is written afresh";
    rebuilt.reset();

    // Begun ahead on a worker: read from the file, or built where there is no folder.
    for (const std::string& folder : {dir, std::string()}) {
        MeshPtr ahead = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 3);
        PositionMapCache::Start(ahead, 128, 128, folder);
        PositionMapCache::Start(ahead, 128, 128, folder);  // already being made: nothing more
        ahead.reset();                                     // the worker holds the model
        auto begun = PositionMapCache::Get(*box, 128, 128, folder);
        ASSERT_TRUE(begun);
        EXPECT_TRUE(begun->error().empty());
        ExpectSameMap(built, *begun);
        EXPECT_EQ(PositionMapCache::Get(*box, 128, 128, folder).get(), begun.get());
    }
    std::filesystem::remove_all(dir);
}

TEST(PositionMapCache, SharesOneModelsMapWhileItIsHeld) {
    MeshPtr box = MakeAtlasBox({1.0f, 1.0f, 1.0f}, 2);
    auto first = PositionMapCache::Get(*box, 64, 64, "");
    auto second = PositionMapCache::Get(*box, 64, 64, "");
    EXPECT_EQ(first.get(), second.get());
    EXPECT_NE(PositionMapCache::Get(*box, 32, 32, "").get(), first.get());
}

TEST(PositionMapCache, SurfaceOnASharedMapComposesAsOneBuiltAlone) {
    MeshPtr box = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 3);
    Texture stone(96, 96, {120, 120, 125, 255});
    std::vector<Texture> dirt;
    for (uint8_t k = 0; k < 3; ++k) {
        Texture t(96, 96);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                t.At(x, y) = {static_cast<uint8_t>(40 * k), 90, 60, static_cast<uint8_t>((x * 7 + y * 3 + k * 50) % 256)};
        dirt.push_back(t);
    }
    PaintSurface alone(box, stone, 96, 96);
    for (size_t k = 0; k < 3; ++k) alone.AddLayer("dirt" + std::to_string(k), dirt[k]);
    PaintSurface shared(box, PositionMapCache::Get(*box, 96, 96, ""), stone);
    const auto indices = shared.AddLayers({{"dirt0", dirt[0]}, {"dirt1", dirt[1]}, {"dirt2", dirt[2]}});
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(alone.texture()->width, shared.texture()->width);
    for (int i = 0; i < 96 * 96; ++i) ASSERT_EQ(alone.texture()->data()[i], shared.texture()->data()[i]) << i;
    for (int l = 0; l < 3; ++l)
        for (int y = 0; y < 96; y += 5)
            for (int x = 0; x < 96; x += 5) ASSERT_EQ(alone.AmountAt(l, x, y), shared.AmountAt(l, x, y));
}

namespace {

// Everything a brush reads of a map, hashed: the texels in cell order with their positions and
// normals, where each texel lies in that order, the grid and each cell's shape and texel box.
uint64_t DigestOf(const PositionMap& map) {
    Fnv1a h;
    for (const PositionMap::Entry& e : map.entries()) {
        h.Add(&e.position, sizeof e.position);
        h.Add(&e.x, sizeof e.x);
        h.Add(&e.y, sizeof e.y);
    }
    h.AddVector(map.normals());
    h.AddVector(map.cellStarts());
    h.AddVector(map.texelsOfEntries());
    const glm::ivec3 grid = map.gridSize();
    h.Add(&grid, sizeof grid);
    for (uint32_t c = 0; c < map.cellCount(); ++c) {
        const PositionMap::CellShape& s = map.cellShape(c);
        const PositionMap::TexelBox& b = map.cellTexels(c);
        h.Add(&s, sizeof s);
        h.Add(&b, sizeof b);
    }
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            const uint32_t e = map.EntryOf(x, y);
            h.Add(&e, sizeof e);
            if (e != PositionMap::kNone) {
                const uint32_t cell = map.cellOfEntry(e);
                h.Add(&cell, sizeof cell);
            }
        }
    return h.h;
}

}  // namespace

// The maps of the game's own grave models at a level's size, and of a box, are exactly the maps
// the builder has always made (the figures were read off it), built or read back from the cache:
// brushes paint the same texels.
TEST(PositionMap, GraveModelsMapExactlyAsEver) {
    const std::string dir = FreshDir("gc_posmap_graves");
    struct Case {
        const char* model;
        int size;
        uint64_t digest;
    };
    for (const Case& c : {Case{"models/graves/rounded.obj", 1024, 0x3ebb1b55ee094befull},
                          Case{"models/graves/cross.obj", 1024, 0x39f13e1195899fd3ull},
                          Case{"models/grave.obj", 512, 0xfd31166a309874ccull}}) {
        std::string error;
        MeshPtr mesh = LoadObj(ContentFile(GC_CONTENT_DIR, c.model), error);
        ASSERT_TRUE(mesh) << error;
        const PositionMap map(*mesh, c.size, c.size);
        ASSERT_EQ(map.error(), "") << c.model;
        EXPECT_EQ(DigestOf(map), c.digest) << c.model << " 0x" << std::hex << DigestOf(map);
        // And so is the map read back from its packed file.
        const uint64_t key = PositionMapCache::KeyOf(*mesh, c.size, c.size);
        const std::string file = PositionMapCache::FileOf(dir, key);
        ASSERT_TRUE(PositionMapCache::Write(map, file, key));
        auto read = PositionMapCache::Read(file, key);
        ASSERT_TRUE(read) << c.model;
        EXPECT_EQ(DigestOf(*read), c.digest) << c.model << " read back";
    }
    MeshPtr box = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 3);
    const PositionMap boxMap(*box, 200, 150);
    EXPECT_EQ(DigestOf(boxMap), 0x4ee6b76e06a362f8ull) << "box 0x" << std::hex << DigestOf(boxMap);
    std::filesystem::remove_all(dir);
}
