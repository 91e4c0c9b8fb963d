// Shared pictures: a preloaded batch is decoded once each, off the main thread, and handed out
// by the first request; Trim lets go of exactly what nothing outside the cache holds; a copied
// texture is a texture of its own for the backends; decoded pictures are read back from the cache
// folder until the picture itself changes.
#include <gtest/gtest.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/render/AssetCache.h"
#include "engine/render/PictureCache.h"
#include "engine/render/TextRenderer.h"

using namespace engine;

namespace {

struct CountingLoader : ImageLoader {
    std::atomic<int> decodes{0};
    std::atomic<int> loads{0};
    std::mutex lock;
    std::set<std::thread::id> threads;
    TexturePtr Load(const std::string& path) override {
        ++loads;
        std::string error;
        return Decode(path, error);
    }
    TexturePtr Decode(const std::string& path, std::string& error) override {
        ++decodes;
        {
            std::lock_guard<std::mutex> held(lock);
            threads.insert(std::this_thread::get_id());
        }
        if (path.find("missing") != std::string::npos) {
            error = "no such picture";
            return nullptr;
        }
        // Texels that tell the decode apart: a copy read back must bring the same ones.
        auto t = std::make_shared<Texture>(4, 3, Rgba{static_cast<uint8_t>(decodes.load()), 7, 9, 200});
        t->name = path;
        return t;
    }
    bool DecodesOnAnyThread() const override { return true; }
};

}  // namespace

TEST(AssetCache, PreloadDecodesEachPictureOnceOffTheMainThread) {
    Engine engine;
    engine.MakeCurrent();
    auto* loader = engine.AddService(std::make_unique<CountingLoader>());
    AssetCache& cache = AssetCache::Get();
    cache.Preload({"a.png", "b.png", "a.png", "missing.png"});
    TexturePtr a = cache.LoadTexture("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "a.png");
    EXPECT_EQ(cache.LoadTexture("a.png"), a);
    EXPECT_TRUE(cache.LoadTexture("b.png"));
    EXPECT_EQ(cache.LoadSprite("b.png")->texture, cache.LoadTexture("b.png"));
    // A picture that failed off the thread is read again, on this one, so its error is logged.
    EXPECT_EQ(cache.LoadTexture("missing.png"), nullptr);
    EXPECT_EQ(loader->loads, 1);
    EXPECT_EQ(loader->decodes, 4);
    EXPECT_EQ(loader->threads.count(std::this_thread::get_id()), 1u) << "only the failed one decoded here";
    EXPECT_GE(loader->threads.size(), 2u);
}

TEST(AssetCache, TrimLetsGoOfWhatNothingElseHolds) {
    Engine engine;
    engine.MakeCurrent();
    engine.AddService(std::make_unique<CountingLoader>());
    AssetCache& cache = AssetCache::Get();
    TexturePtr held = cache.LoadTexture("held.png");
    SpritePtr sprite = cache.LoadSprite("sprite.png");
    cache.LoadTexture("dropped.png");
    cache.LoadSprite("droppedSprite.png");
    cache.Preload({"pending.png"});
    EXPECT_EQ(cache.Trim(), 4u) << "dropped.png, droppedSprite.png (sprite and picture) and pending.png";
    EXPECT_EQ(cache.textureCount(), 2u);
    EXPECT_EQ(cache.LoadTexture("held.png"), held);
    EXPECT_EQ(cache.LoadSprite("sprite.png"), sprite);
}

TEST(AssetCache, ACopiedTextureHasItsOwnId) {
    Texture original(2, 2, {1, 2, 3, 4});
    Texture copy(original);
    EXPECT_NE(copy.id(), original.id());
    EXPECT_EQ(copy.At(1, 1), original.At(1, 1));
    Texture moved(std::move(copy));
    EXPECT_EQ(moved.At(1, 1), original.At(1, 1));
}

TEST(AssetCache, DecodedPicturesComeBackFromTheCacheFolderUntilThePictureChanges) {
    const auto dir = std::filesystem::temp_directory_path() / ("gc_picture_cache_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string picture = (dir / "stone.png").string();
    std::ofstream(picture) << "first";
    const auto load = [&](int& decodes) {
        Engine engine;
        engine.MakeCurrent();
        auto* loader = engine.AddService(std::make_unique<CountingLoader>());
        AssetCache& cache = AssetCache::Get();
        cache.pictureCacheDir = (dir / "cache").string();
        cache.Preload({picture});
        TexturePtr t = cache.LoadTexture(picture);
        decodes = loader->decodes;
        return t ? Texture(*t) : Texture(0, 0);
    };
    int decodes = 0;
    const Texture decoded = load(decodes);
    EXPECT_EQ(decodes, 1);
    const Texture again = load(decodes);
    EXPECT_EQ(decodes, 0) << "read back from the cache folder";
    ASSERT_EQ(again.width, 4);
    ASSERT_EQ(again.height, 3);
    EXPECT_TRUE(std::equal(decoded.data(), decoded.data() + 12, again.data()));

    // The same picture reached through a link is the same cached copy.
    std::filesystem::create_directories(dir / "copy");
    std::filesystem::create_symlink(picture, dir / "copy" / "stone.png");
    std::string linked;
    uint64_t linkedKey = 0;
    ASSERT_TRUE(PictureCache::FileOf((dir / "cache").string(), (dir / "copy" / "stone.png").string(), linked, linkedKey));
    std::string direct;
    uint64_t directKey = 0;
    ASSERT_TRUE(PictureCache::FileOf((dir / "cache").string(), picture, direct, directKey));
    EXPECT_EQ(linked, direct);

    // A cut cache file is never read: the picture is decoded and cached afresh.
    std::string file;
    uint64_t key = 0;
    ASSERT_TRUE(PictureCache::FileOf((dir / "cache").string(), picture, file, key));
    std::filesystem::resize_file(file, 30);
    load(decodes);
    EXPECT_EQ(decodes, 1);
    load(decodes);
    EXPECT_EQ(decodes, 0);
    // Nor is one with a byte changed inside its packed texels.
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(-6, std::ios::end);
        char c = 0;
        f.get(c);
        f.seekp(-6, std::ios::end);
        f.put(static_cast<char>(c ^ 0x20));
    }
    EXPECT_EQ(PictureCache::Read(file, key), nullptr);
    load(decodes);
    EXPECT_EQ(decodes, 1);
    load(decodes);
    EXPECT_EQ(decodes, 0);
    // A regenerated picture has another key.
    std::ofstream(picture, std::ios::app) << " and more";
    load(decodes);
    EXPECT_EQ(decodes, 1);
    std::filesystem::remove_all(dir);
}

// What earlier builds kept in the folder and none reads any more goes; the packed pictures and
// anything else stay.
TEST(PictureCache, DropsTheFilesOfEarlierLayoutsOnly) {
    const auto dir = std::filesystem::temp_directory_path() / ("gc_picture_layouts_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "picture-sub.rgba");
    for (const char* name : {"picture-0123456789abcdef.rgba", "positions-0123456789abcdef.bin",
                             "picture-0123456789abcdef.rgba.zst", "positions-0123456789abcdef.bin.zst", "notes.txt",
                             "picture-.rgba.part"})
        std::ofstream(dir / name) << "x";
    EXPECT_EQ(PictureCache::DropOldFiles(dir.string()), 2);
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"picture-0123456789abcdef.rgba.zst", "positions-0123456789abcdef.bin.zst",
                                           "notes.txt", "picture-.rgba.part", "picture-sub.rgba"}));
    EXPECT_EQ(PictureCache::DropOldFiles((dir / "missing").string()), 0);
    std::filesystem::remove_all(dir);
}
