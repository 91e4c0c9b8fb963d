// gc_webassets: writes the browser's copies of the game's pictures and sounds. A picture with no
// see-through texel goes as a JPEG (a fraction of the PNG's bytes for the stones and the
// cemeteries, which are photographs in all but name). One with transparency (the dirt, the
// icons, the buttons) goes as a PNG of at most 256 colours when those stay within a hair of the
// picture's own: fully clear texels stay fully clear, and no other texel becomes clear. Any
// other picture, or one the new form would not make smaller, is copied as it is. The copy keeps
// the picture's name: the browser build's image library tells the format from the file's first
// bytes, so the game asks for the same files in the window and on the page. A sound (a WAV of
// 16-bit mono samples) goes as a WAV of 4-bit IMA ADPCM, a quarter of the bytes, which the
// browser build's SDL decodes as it loads the sound; only when its blocks can hold exactly its
// samples, so that a loop keeps its length to the sample. Content tool layer, run by
// scripts/web-graves.mjs.
//   gc_webassets [--quality Q] [--verbose] FROM TO [FROM TO ...]
// A picture that cannot be read or written is reported and the exit code is 1.
#include <SDL.h>
#include <SDL_image.h>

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

// The new form is written beside the target first, so a failed write never leaves half a picture.
// What became of the picture: "jpeg", "palette" or "copy", with the palette's error.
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
    if (!Opaque(rgba)) {
        if (WritePalettePng(rgba, part, error) && (written = take())) how = "palette";
        how += " (error " + std::to_string(error) + ")";
        fs::remove(part, ec);
    } else {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
        if (rgb && IMG_SaveJPG(rgb, part.c_str(), quality) == 0) written = take();
        if (written) how = "jpeg";
        if (rgb) SDL_FreeSurface(rgb);
        fs::remove(part, ec);
    }
    SDL_FreeSurface(rgba);
    if (!written) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) return "cannot copy it to " + to.string() + ": " + ec.message();
    }
    return "";
}

// --- Sounds -------------------------------------------------------------------------------

constexpr int kSteps[89] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55,
                            60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307,
                            337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411,
                            1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358,
                            5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500,
                            20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

struct Adpcm {
    int predictor = 0;
    int index = 0;
    // The nibble for the next sample, moving the state as the decoder will.
    uint8_t Encode(int sample) {
        int diff = sample - predictor;
        uint8_t code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        int step = kSteps[index];
        int delta = step >> 3;
        if (diff >= step) {
            code |= 4;
            diff -= step;
            delta += step;
        }
        step >>= 1;
        if (diff >= step) {
            code |= 2;
            diff -= step;
            delta += step;
        }
        step >>= 1;
        if (diff >= step) {
            code |= 1;
            delta += step;
        }
        predictor = std::clamp(predictor + ((code & 8) ? -delta : delta), -32768, 32767);
        index = std::clamp(index + kIndexMoves[code & 7], 0, 88);
        return code;
    }
};

void Put16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 255));
    out.push_back(static_cast<char>((v >> 8) & 255));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
uint32_t Get32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}
unsigned Get16(const std::string& s, size_t at) {
    return static_cast<unsigned>(static_cast<uint8_t>(s[at])) | static_cast<unsigned>(static_cast<uint8_t>(s[at + 1])) << 8;
}

// The sound as an IMA ADPCM WAV, or "" when it is not a 16-bit mono PCM WAV or no block size
// between 256 and 4096 bytes holds its samples exactly (a last block cut short is dropped by
// the decoder, and the sound with it).
std::string AdpcmWav(const std::string& wav) {
    if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0) return "";
    unsigned format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t data = 0, dataSize = 0;
    for (size_t at = 12; at + 8 <= wav.size();) {
        const uint32_t size = Get32(wav, at + 4);
        if (at + 8 + size > wav.size()) return "";
        if (wav.compare(at, 4, "fmt ") == 0 && size >= 16) {
            format = Get16(wav, at + 8);
            channels = Get16(wav, at + 10);
            rate = Get32(wav, at + 12);
            bits = Get16(wav, at + 22);
        } else if (wav.compare(at, 4, "data") == 0) {
            data = at + 8;
            dataSize = size;
        }
        at += 8 + size + (size & 1);
    }
    if (format != 1 || channels != 1 || bits != 16 || data == 0) return "";
    const size_t samples = dataSize / 2;
    // A block holds its first sample in its header and two in each byte after it, eight to a
    // group of four bytes.
    size_t groups = 0;
    for (size_t g = 1023; g >= 63; --g)
        if (samples % (1 + 8 * g) == 0) {
            groups = g;
            break;
        }
    if (groups == 0 || samples == 0) return "";
    const size_t perBlock = 1 + 8 * groups;
    const size_t blockBytes = 4 + 4 * groups;
    const auto sample = [&](size_t i) { return static_cast<int16_t>(Get16(wav, data + 2 * i)); };
    std::string body;
    Adpcm state;
    for (size_t block = 0; block < samples / perBlock; ++block) {
        const size_t first = block * perBlock;
        state.predictor = sample(first);
        Put16(body, static_cast<uint16_t>(state.predictor));
        body.push_back(static_cast<char>(state.index));
        body.push_back(0);
        for (size_t i = first + 1; i < first + perBlock; i += 2) {
            const uint8_t low = state.Encode(sample(i));
            const uint8_t high = state.Encode(sample(i + 1));
            body.push_back(static_cast<char>(low | high << 4));
        }
    }
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(4 + 8 + 20 + 8 + 4 + 8 + body.size()));
    out += "WAVEfmt ";
    Put32(out, 20);
    Put16(out, 0x11);  // IMA ADPCM
    Put16(out, 1);
    Put32(out, rate);
    Put32(out, static_cast<uint32_t>(rate * blockBytes / perBlock));
    Put16(out, static_cast<unsigned>(blockBytes));
    Put16(out, 4);
    Put16(out, 2);
    Put16(out, static_cast<unsigned>(perBlock));
    out += "fact";
    Put32(out, 4);
    Put32(out, static_cast<uint32_t>(samples));
    out += "data";
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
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
    const std::string adpcm = AdpcmWav(wav);
    if (!adpcm.empty() && adpcm.size() < wav.size()) {
        const fs::path part = to.string() + ".part";
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(adpcm.data(), static_cast<std::streamsize>(adpcm.size()));
        out.close();
        if (out) {
            fs::rename(part, to, ec);
            if (!ec) {
                how = "adpcm";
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
    CLI::App app{"Writes the browser's copies of Gravecare's pictures (opaque ones as JPEG, the others in at most 256 colours where that is close enough) and sounds (IMA ADPCM)."};
    int quality = 85;
    bool verbose = false;
    std::vector<std::string> pairs;
    app.add_flag("--verbose", verbose, "say what became of each picture");
    app.add_option("--quality", quality, "JPEG quality, 1 to 100")->check(CLI::Range(1, 100));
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
