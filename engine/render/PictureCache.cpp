#include "engine/render/PictureCache.h"
#include <cstdio>
#include <filesystem>
#include <vector>
#include "engine/render/CacheFile.h"
#if !defined(__EMSCRIPTEN__)
#include <zstd.h>
#endif

namespace engine {

namespace {
constexpr uint32_t kMagic = 0x58504347;  // "GCPX"
constexpr uint32_t kFormat = 2;          // 1 kept the texels raw, four bytes each
constexpr uint32_t kLargest = 16384;     // a side no picture of the game comes near
// The fastest of the library's levels that still packs a picture to about its PNG's size; its
// texels come back several times faster than the PNG inflates.
constexpr int kPackLevel = 1;
}  // namespace

bool PictureCache::FileOf(const std::string& dir, const std::string& path, std::string& file, uint64_t& key) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return false;
    const auto changed = std::filesystem::last_write_time(path, ec);
    if (ec) return false;
    // The file itself, not the way to it: a picture reached through links (a changed copy of the
    // content that links the rest) is cached once.
    const std::string real = std::filesystem::weakly_canonical(path, ec).string();
    if (ec) return false;
    Fnv1a h;
    const uint64_t facts[] = {kFormat, static_cast<uint64_t>(bytes),
                              static_cast<uint64_t>(changed.time_since_epoch().count())};
    h.Add(facts, sizeof facts);
    h.Add(real.data(), real.size());
    key = h.h;
    char name[40];
    std::snprintf(name, sizeof name, "picture-%016llx.rgba.zst", static_cast<unsigned long long>(key));
    file = dir + "/" + name;
    return true;
}

TexturePtr PictureCache::Read(const std::string& file, uint64_t key) {
#if defined(__EMSCRIPTEN__)
    (void)file;
    (void)key;
    return nullptr;
#else
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return nullptr;
    uint32_t head[4] = {};
    uint64_t stored = 0, packedBytes = 0;
    TexturePtr picture;
    if (std::fread(head, sizeof head, 1, in) == 1 && std::fread(&stored, sizeof stored, 1, in) == 1 &&
        std::fread(&packedBytes, sizeof packedBytes, 1, in) == 1 && head[0] == kMagic && head[1] == kFormat &&
        stored == key && head[2] > 0 && head[3] > 0 && head[2] <= kLargest && head[3] <= kLargest) {
        const size_t bytes = static_cast<size_t>(head[2]) * head[3] * sizeof(Rgba);
        std::vector<char> packed;
        if (packedBytes > 0 && packedBytes <= ZSTD_compressBound(bytes)) {
            packed.resize(packedBytes);
            if (std::fread(packed.data(), 1, packed.size(), in) != packed.size()) packed.clear();
        }
        if (!packed.empty()) {
            picture = std::make_shared<Texture>(static_cast<int>(head[2]), static_cast<int>(head[3]));
            // Anything but every texel of the picture, exactly, is a damaged file.
            if (ZSTD_decompress(picture->data(), bytes, packed.data(), packed.size()) != bytes) picture.reset();
        }
    }
    std::fclose(in);
    return picture;
#endif
}

bool PictureCache::Write(const Texture& picture, const std::string& file, uint64_t key) {
#if defined(__EMSCRIPTEN__)
    (void)picture;
    (void)file;
    (void)key;
    return false;
#else
    const size_t bytes = static_cast<size_t>(picture.width) * picture.height * sizeof(Rgba);
    std::vector<char> packed(ZSTD_compressBound(bytes));
    // With the frame's checksum, a file changed after it was written is refused whole, never
    // shown with stray texels.
    ZSTD_CCtx* context = ZSTD_createCCtx();
    if (!context) return false;
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, kPackLevel);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    const size_t packedBytes = ZSTD_compress2(context, packed.data(), packed.size(), picture.data(), bytes);
    ZSTD_freeCCtx(context);
    if (ZSTD_isError(packedBytes)) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    return WriteCacheFile(file, [&](std::ofstream& out) {
        const uint32_t head[] = {kMagic, kFormat, static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height)};
        const uint64_t size = packedBytes;
        out.write(reinterpret_cast<const char*>(head), sizeof head);
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        out.write(reinterpret_cast<const char*>(&size), sizeof size);
        out.write(packed.data(), static_cast<std::streamsize>(packedBytes));
        return true;
    });
#endif
}

int PictureCache::DropOldFiles(const std::string& dir) {
    int dropped = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto is = [&name](const char* prefix, const char* suffix) {
            const std::string p(prefix), s(suffix);
            return name.size() > p.size() + s.size() && name.compare(0, p.size(), p) == 0 &&
                   name.compare(name.size() - s.size(), s.size(), s) == 0;
        };
        std::error_code kind;
        // Raw pictures, and position maps as they were kept before they were packed.
        if (!it->is_regular_file(kind) || !(is("picture-", ".rgba") || is("positions-", ".bin"))) continue;
        std::error_code gone;
        if (std::filesystem::remove(it->path(), gone)) ++dropped;
    }
    return dropped;
}

}  // namespace engine
