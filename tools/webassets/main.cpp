// gc_webassets: writes the browser's copies of the game's pictures and sounds. A picture with no
// see-through texel goes as a lossy WebP (libwebp; a fraction of the PNG's bytes for the stones
// and the cemeteries, which are photographs in all but name). One with transparency (the dirt,
// the icons, the buttons) goes as a lossy WebP whose coverage is kept exactly, or as a PNG of at
// most 256 colours when those stay within a hair of the picture's own, whichever is smaller:
// either way fully clear texels stay fully clear, and no other texel becomes clear. Any other
// picture, or one the new form would not make smaller, is copied as it is. The copy keeps the
// picture's name: the browser build's image library tells the format from the file's first
// bytes, so the game asks for the same files in the window and on the page. A sound (a WAV of
// 16-bit PCM) goes as Ogg Vorbis (libvorbis), which the browser build's SDL_mixer decodes as it
// loads the sound; the stream's last granule position holds its length to the sample, so a loop
// keeps its length. Content tool layer, run by scripts/web-graves.mjs.
//   gc_webassets [--quality Q] [--verbose] FROM TO [FROM TO ...]
// A picture that cannot be read or written is reported and the exit code is 1.
#include <SDL.h>
#include <SDL_image.h>
#include <vorbis/vorbisenc.h>
#include <webp/encode.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Whether every texel of the picture is fully covering.
bool Opaque(SDL_Surface* rgba) {
    SDL_LockSurface(rgba);
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[4 * x + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(rgba);
    return opaque;
}

// A texel in the space the colours are matched in: colour times coverage, and the coverage, so
// that two faint texels of different colours count as near (they look alike on screen).
using Texel = std::array<float, 4>;
Texel Premultiplied(uint32_t rgba) {
    const float a = static_cast<float>(rgba >> 24);
    return {static_cast<float>(rgba & 255) * a / 255.0f, static_cast<float>((rgba >> 8) & 255) * a / 255.0f,
            static_cast<float>((rgba >> 16) & 255) * a / 255.0f, a};
}
float Distance(const Texel& x, const Texel& y) {
    float d = 0.0f;
    for (int i = 0; i < 4; ++i) d += (x[i] - y[i]) * (x[i] - y[i]);
    return d;
}

// The largest root-mean-square error (0..255, in that space) a picture of at most 256 colours
// may have: below what a player can tell on a phone's screen.
constexpr double kMostPaletteError = 1.5;

struct Colour {
    uint32_t rgba;
    uint32_t count;
    Texel at;
};

// At most 255 covering colours for the picture's covering texels (entry 0 is the clear one): the
// colours are cut in two at the weighted middle of their widest side until there are enough
// boxes, then each colour goes to its nearest entry and the entries move to their colours'
// weighted middle, a few rounds.
std::vector<Texel> PaletteOf(std::vector<Colour>& colours) {
    struct Box {
        size_t from, to;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    const auto spread = [&](const Box& b, int& axis) {
        float best = -1.0f;
        for (int i = 0; i < 4; ++i) {
            float lo = 1e9f, hi = -1e9f;
            for (size_t k = b.from; k < b.to; ++k) {
                lo = std::min(lo, colours[k].at[i]);
                hi = std::max(hi, colours[k].at[i]);
            }
            if (hi - lo > best) {
                best = hi - lo;
                axis = i;
            }
        }
        return best;
    };
    while (boxes.size() < 255) {
        size_t pick = boxes.size();
        float widest = 0.0f;
        int axis = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].to - boxes[i].from < 2) continue;
            int a = 0;
            double weight = 0.0;
            for (size_t k = boxes[i].from; k < boxes[i].to; ++k) weight += colours[k].count;
            const float s = spread(boxes[i], a) * static_cast<float>(std::sqrt(weight));
            if (s > widest) {
                widest = s;
                pick = i;
                axis = a;
            }
        }
        if (pick == boxes.size()) break;
        Box b = boxes[pick];
        std::sort(colours.begin() + static_cast<long>(b.from), colours.begin() + static_cast<long>(b.to),
                  [axis](const Colour& x, const Colour& y) { return x.at[axis] < y.at[axis]; });
        double total = 0.0;
        for (size_t k = b.from; k < b.to; ++k) total += colours[k].count;
        double half = 0.0;
        size_t cut = b.from + 1;
        for (size_t k = b.from; k < b.to - 1; ++k) {
            half += colours[k].count;
            cut = k + 1;
            if (half * 2.0 >= total) break;
        }
        boxes[pick] = {b.from, cut};
        boxes.push_back({cut, b.to});
    }
    std::vector<Texel> entries;
    for (const Box& b : boxes) {
        Texel sum{};
        double weight = 0.0;
        for (size_t k = b.from; k < b.to; ++k) {
            for (int i = 0; i < 4; ++i) sum[i] += colours[k].at[i] * static_cast<float>(colours[k].count);
            weight += colours[k].count;
        }
        for (int i = 0; i < 4; ++i) sum[i] = static_cast<float>(sum[i] / weight);
        entries.push_back(sum);
    }
    for (int round = 0; round < 4; ++round) {
        std::vector<std::array<double, 5>> sums(entries.size());
        for (const Colour& c : colours) {
            size_t best = 0;
            float bestD = Distance(c.at, entries[0]);
            for (size_t e = 1; e < entries.size(); ++e)
                if (float d = Distance(c.at, entries[e]); d < bestD) {
                    bestD = d;
                    best = e;
                }
            for (int i = 0; i < 4; ++i) sums[best][i] += static_cast<double>(c.at[i]) * c.count;
            sums[best][4] += c.count;
        }
        for (size_t e = 0; e < entries.size(); ++e)
            if (sums[e][4] > 0)
                for (int i = 0; i < 4; ++i) entries[e][i] = static_cast<float>(sums[e][i] / sums[e][4]);
    }
    return entries;
}

// The picture as a PNG of at most 256 colours, written to path; false (nothing written) when it
// would stray too far from the picture.
bool WritePalettePng(SDL_Surface* rgba, const fs::path& path, double& error) {
    std::unordered_map<uint32_t, uint32_t> counts;
    SDL_LockSurface(rgba);
    const auto texel = [rgba](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch + 4 * x;
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[3]) << 24;
    };
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (uint32_t t = texel(x, y); t >> 24) ++counts[t];
    std::vector<Colour> colours;
    for (auto [rgba32, count] : counts) colours.push_back({rgba32, count, Premultiplied(rgba32)});
    std::vector<Texel> entries = colours.size() <= 255 ? std::vector<Texel>{} : PaletteOf(colours);
    // Few enough colours: each is its own entry, and nothing changes.
    std::vector<SDL_Color> palette{{0, 0, 0, 0}};
    std::unordered_map<uint32_t, uint8_t> index;
    if (entries.empty()) {
        for (const Colour& c : colours) {
            index[c.rgba] = static_cast<uint8_t>(palette.size());
            palette.push_back({static_cast<uint8_t>(c.rgba), static_cast<uint8_t>(c.rgba >> 8),
                               static_cast<uint8_t>(c.rgba >> 16), static_cast<uint8_t>(c.rgba >> 24)});
        }
    } else {
        for (const Texel& e : entries) {
            const float a = std::clamp(std::round(e[3]), 1.0f, 255.0f);  // a covering texel stays covering
            const auto channel = [a](float v) { return static_cast<uint8_t>(std::clamp(std::round(v * 255.0f / a), 0.0f, 255.0f)); };
            palette.push_back({channel(e[0]), channel(e[1]), channel(e[2]), static_cast<uint8_t>(a)});
        }
    }
    std::vector<Texel> chosen;
    for (const SDL_Color& c : palette)
        chosen.push_back(Premultiplied(static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 |
                                       static_cast<uint32_t>(c.b) << 16 | static_cast<uint32_t>(c.a) << 24));
    double squared = 0.0;
    if (!entries.empty())
        for (const Colour& c : colours) {
            size_t best = 1;
            float bestD = Distance(c.at, chosen[1]);
            for (size_t e = 2; e < chosen.size(); ++e)
                if (float d = Distance(c.at, chosen[e]); d < bestD) {
                    bestD = d;
                    best = e;
                }
            index[c.rgba] = static_cast<uint8_t>(best);
            squared += static_cast<double>(bestD) * c.count;
        }
    double covering = 0.0;
    for (const Colour& c : colours) covering += c.count;
    error = covering > 0.0 ? std::sqrt(squared / (4.0 * covering)) : 0.0;
    bool written = false;
    if (error <= kMostPaletteError) {
        SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, rgba->w, rgba->h, 8, SDL_PIXELFORMAT_INDEX8);
        if (indexed && SDL_SetPaletteColors(indexed->format->palette, palette.data(), 0, static_cast<int>(palette.size())) == 0) {
            SDL_LockSurface(indexed);
            for (int y = 0; y < rgba->h; ++y) {
                auto* row = static_cast<uint8_t*>(indexed->pixels) + static_cast<size_t>(y) * indexed->pitch;
                for (int x = 0; x < rgba->w; ++x) {
                    const uint32_t t = texel(x, y);
                    row[x] = (t >> 24) ? index[t] : 0;
                }
            }
            SDL_UnlockSurface(indexed);
            // The palette holds exactly the entries given (a surface's palette starts at 256).
            indexed->format->palette->ncolors = static_cast<int>(palette.size());
            written = IMG_SavePNG(indexed, path.c_str()) == 0;
        }
        if (indexed) SDL_FreeSurface(indexed);
    }
    SDL_UnlockSurface(rgba);
    return written;
}

// The picture as a lossy WebP of the given quality, its coverage kept exactly; "" when libwebp
// fails.
std::string WebP(SDL_Surface* rgba, int quality, bool opaque) {
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigPreset(&config, WEBP_PRESET_PICTURE, static_cast<float>(quality)) || !WebPPictureInit(&picture))
        return "";
    config.method = 6;
    config.use_sharp_yuv = 1;  // the icons' thin coloured edges keep their colour
    config.alpha_quality = 100;
    config.alpha_compression = 1;  // lossless: coverage exactly the picture's
    picture.use_argb = 0;
    picture.width = rgba->w;
    picture.height = rgba->h;
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    const int imported = opaque ? WebPPictureImportRGBX(&picture, pixels, rgba->pitch)
                                : WebPPictureImportRGBA(&picture, pixels, rgba->pitch);
    SDL_UnlockSurface(rgba);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool encoded = imported && WebPEncode(&config, &picture);
    std::string out = encoded ? std::string(reinterpret_cast<const char*>(writer.mem), writer.size) : std::string();
    WebPMemoryWriterClear(&writer);
    WebPPictureFree(&picture);
    return out;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// The new form is written beside the target first, so a failed write never leaves half a picture.
// What became of the picture: "webp", "palette" or "copy", with the palette's error.
std::string Convert(const fs::path& from, const fs::path& to, int quality, std::string& how) {
    how = "copy";
    SDL_Surface* loaded = IMG_Load(from.c_str());
    if (!loaded) return std::string("cannot read it: ") + IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::string("cannot convert it: ") + SDL_GetError();
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    const fs::path part = to.string() + ".part";
    bool written = false;
    const auto take = [&]() {
        const auto size = fs::file_size(part, ec);
        if (!ec && size < fs::file_size(from, ec) && !ec) {
            fs::rename(part, to, ec);
            return !ec;
        }
        return false;
    };
    double error = 0.0;
    const bool opaque = Opaque(rgba);
    const std::string webp = WebP(rgba, quality, opaque);
    bool palette = false;
    if (!opaque) {
        // The palette form is kept only where it beats the WebP.
        palette = WritePalettePng(rgba, part, error) && (webp.empty() || fs::file_size(part, ec) < webp.size());
        if (palette && (written = take())) how = "palette";
        how += " (error " + std::to_string(error) + ")";
        fs::remove(part, ec);
    }
    if (!palette && !webp.empty() && WriteFile(part, webp) && (written = take())) how = "webp";
    fs::remove(part, ec);
    SDL_FreeSurface(rgba);
    if (!written) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) return "cannot copy it to " + to.string() + ": " + ec.message();
    }
    return "";
}

// --- Sounds -------------------------------------------------------------------------------

uint32_t Get32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}
unsigned Get16(const std::string& s, size_t at) {
    return static_cast<unsigned>(static_cast<uint8_t>(s[at])) | static_cast<unsigned>(static_cast<uint8_t>(s[at + 1])) << 8;
}

// The samples of a 16-bit PCM WAV, or false when it is none.
struct Pcm {
    unsigned channels = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;  // interleaved
};
bool ReadPcm(const std::string& wav, Pcm& pcm) {
    if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0) return false;
    unsigned format = 0, bits = 0;
    size_t data = 0, dataSize = 0;
    for (size_t at = 12; at + 8 <= wav.size();) {
        const uint32_t size = Get32(wav, at + 4);
        if (at + 8 + size > wav.size()) return false;
        if (wav.compare(at, 4, "fmt ") == 0 && size >= 16) {
            format = Get16(wav, at + 8);
            pcm.channels = Get16(wav, at + 10);
            pcm.rate = Get32(wav, at + 12);
            bits = Get16(wav, at + 22);
        } else if (wav.compare(at, 4, "data") == 0) {
            data = at + 8;
            dataSize = size;
        }
        at += 8 + size + (size & 1);
    }
    if (format != 1 || bits != 16 || pcm.channels < 1 || pcm.channels > 2 || pcm.rate == 0 || data == 0) return false;
    const size_t count = dataSize / 2 / pcm.channels * pcm.channels;
    if (count == 0) return false;
    pcm.samples.resize(count);
    for (size_t i = 0; i < count; ++i) pcm.samples[i] = static_cast<int16_t>(Get16(wav, data + 2 * i));
    return true;
}

// The quality of the page's sounds (libvorbis's scale, -0.1 to 1): under a third of the 4-bit
// form's bytes, with no hiss a phone's speaker can tell.
constexpr float kVorbisQuality = 0.0f;

// The sound as Ogg Vorbis, or "" when it is not a 16-bit PCM WAV or libvorbis fails.
std::string OggVorbis(const std::string& wav) {
    Pcm pcm;
    if (!ReadPcm(wav, pcm)) return "";
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(pcm.channels), static_cast<long>(pcm.rate), kVorbisQuality) != 0) {
        vorbis_info_clear(&info);
        return "";
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);  // one stream in the file: its serial number is fixed, the bytes repeatable
    std::string out;
    ogg_page page;
    const auto put = [&]() { out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
                             out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len)); };
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page) != 0) put();
    const size_t frames = pcm.samples.size() / pcm.channels;
    constexpr size_t kChunk = 4096;
    for (size_t at = 0;; at += kChunk) {
        const size_t count = at < frames ? std::min(kChunk, frames - at) : 0;
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the sound
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i)
                for (unsigned c = 0; c < pcm.channels; ++c)
                    buffer[c][i] = static_cast<float>(pcm.samples[(at + i) * pcm.channels + c]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) put();
            }
        }
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) put();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string ConvertSound(const fs::path& from, const fs::path& to, std::string& how) {
    how = "copy";
    // Only a sound the game can play is copied on: anything else named .wav is refused here, as
    // a picture that does not read is, rather than reach the page as a sound.
    SDL_AudioSpec format;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(from.c_str(), &format, &samples, &length)) return std::string("cannot read it as a WAV sound: ") + SDL_GetError();
    SDL_FreeWAV(samples);
    std::ifstream in(from, std::ios::binary);
    const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return "cannot read it";
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    const std::string ogg = OggVorbis(wav);
    if (!ogg.empty() && ogg.size() < wav.size()) {
        const fs::path part = to.string() + ".part";
        if (WriteFile(part, ogg)) {
            fs::rename(part, to, ec);
            if (!ec) {
                how = "vorbis";
                return "";
            }
        }
        fs::remove(part, ec);
    }
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return ec ? "cannot copy it to " + to.string() + ": " + ec.message() : "";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the browser's copies of Gravecare's pictures (WebP, or at most 256 colours where that is close enough and smaller) and sounds (Ogg Vorbis)."};
    int quality = 85;
    bool verbose = false;
    std::vector<std::string> pairs;
    app.add_flag("--verbose", verbose, "say what became of each picture");
    app.add_option("--quality", quality, "WebP quality, 1 to 100")->check(CLI::Range(1, 100));
    app.add_option("pairs", pairs, "FROM TO pairs: each picture or sound and where its copy goes")->required();
    CLI11_PARSE(app, argc, argv);
    if (pairs.size() % 2 != 0) {
        std::fprintf(stderr, "gc_webassets: %s has no TO beside it\n", pairs.back().c_str());
        return 2;
    }
    if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) != (IMG_INIT_PNG | IMG_INIT_JPG)) {
        std::fprintf(stderr, "gc_webassets: SDL2_image cannot read PNG or write JPEG: %s\n", IMG_GetError());
        return 1;
    }
    int failed = 0;
    for (size_t i = 0; i < pairs.size(); i += 2) {
        std::string how;
        const fs::path from = pairs[i];
        const bool sound = from.filename().string().ends_with(".wav");  // a file named ".wav" too
        std::error_code ec;
        std::string problem;
        if (!fs::is_regular_file(from, ec)) problem = "is not a file" + (ec ? " (" + ec.message() + ")" : std::string());
        else problem = sound ? ConvertSound(from, pairs[i + 1], how) : Convert(from, pairs[i + 1], quality, how);
        if (problem.empty() && verbose) std::printf("%s: %s\n", pairs[i].c_str(), how.c_str());
        if (!problem.empty()) {
            std::fprintf(stderr, "gc_webassets: %s: %s\n", pairs[i].c_str(), problem.c_str());
            ++failed;
        }
    }
    IMG_Quit();
    return failed == 0 ? 0 : 1;
}
