#include "engine/app/PngFile.h"
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t Crc(uint32_t crc, const uint8_t* p, size_t n) {
    const auto& t = CrcTable();
    for (size_t i = 0; i < n; ++i) crc = t[(crc ^ p[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(0xffffffffu, out.data() + at, out.size() - at) ^ 0xffffffffu);
}

// Bits into bytes, the first bit in the lowest place, as deflate wants them.
struct BitWriter {
    std::vector<uint8_t>& out;
    uint64_t bits = 0;
    int count = 0;
    void Put(uint32_t value, int n) {
        bits |= static_cast<uint64_t>(value) << count;
        count += n;
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    // A Huffman code goes in from its top bit down.
    void PutCode(uint32_t code, int n) {
        uint32_t reversed = 0;
        for (int i = 0; i < n; ++i) reversed |= ((code >> i) & 1u) << (n - 1 - i);
        Put(reversed, n);
    }
    void Flush() {
        if (count > 0) out.push_back(static_cast<uint8_t>(bits));
        bits = 0;
        count = 0;
    }
};

// The fixed code of a literal or length symbol (0 to 287).
void PutSymbol(BitWriter& w, int symbol) {
    if (symbol < 144) w.PutCode(0x30 + symbol, 8);
    else if (symbol < 256) w.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280) w.PutCode(symbol - 256, 7);
    else w.PutCode(0xc0 + symbol - 280, 8);
}

constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,    65,    97,    129,
                             193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void PutMatch(BitWriter& w, int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    PutSymbol(w, 257 + l);
    w.Put(static_cast<uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistBase[d] > distance) --d;
    w.PutCode(static_cast<uint32_t>(d), 5);
    w.Put(static_cast<uint32_t>(distance - kDistBase[d]), kDistExtra[d]);
}

// A zlib stream of one block in the fixed codes, with greedy matches found through a table of
// the last place each three bytes were seen (within the 32 KiB window).
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out{0x78, 0x01};
    BitWriter w{out};
    w.Put(1, 1);  // the last block
    w.Put(1, 2);  // fixed codes
    constexpr size_t kWindow = 32768, kHashSize = 1u << 16;
    std::vector<int64_t> last(kHashSize, -1);
    const size_t n = in.size();
    auto hash = [&](size_t i) { return ((in[i] << 10) ^ (in[i + 1] << 5) ^ in[i + 2]) & (kHashSize - 1); };
    size_t i = 0;
    while (i < n) {
        int best = 0;
        size_t from = 0;
        if (i + 3 <= n) {
            const size_t h = hash(i);
            const int64_t seen = last[h];
            last[h] = static_cast<int64_t>(i);
            if (seen >= 0 && i - static_cast<size_t>(seen) <= kWindow) {
                from = static_cast<size_t>(seen);
                const size_t most = std::min<size_t>(258, n - i);
                size_t len = 0;
                while (len < most && in[from + len] == in[i + len]) ++len;
                best = static_cast<int>(len);
            }
        }
        if (best >= 3) {
            PutMatch(w, best, static_cast<int>(i - from));
            // The places inside the match go into the table too, so later matches find them.
            for (size_t k = i + 1; k < i + static_cast<size_t>(best) && k + 3 <= n; ++k) last[hash(k)] = static_cast<int64_t>(k);
            i += static_cast<size_t>(best);
        } else {
            PutSymbol(w, in[i]);
            ++i;
        }
    }
    PutSymbol(w, 256);  // the end of the block
    w.Flush();
    uint32_t a = 1, b = 0;
    for (uint8_t byte : in) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    Put32(out, (b << 16) | a);
    return out;
}

}  // namespace

bool WritePngFile(const Texture& picture, const std::string& path, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "the picture is empty";
        return false;
    }
    // The rows, each after its filter byte: 4, each byte less the Paeth guess from its left,
    // upper and upper-left neighbours (what makes a rendered picture compress).
    const size_t stride = static_cast<size_t>(picture.width) * 4;
    const size_t row = stride + 1;
    std::vector<uint8_t> raw(row * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* cur = reinterpret_cast<const uint8_t*>(&picture.At(0, y));
        const uint8_t* up = y > 0 ? reinterpret_cast<const uint8_t*>(&picture.At(0, y - 1)) : nullptr;
        uint8_t* r = &raw[row * static_cast<size_t>(y)];
        r[0] = 4;
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= 4 ? cur[i - 4] : 0, b = up ? up[i] : 0, c = up && i >= 4 ? up[i - 4] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int guess = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            r[1 + i] = static_cast<uint8_t>(cur[i] - guess);
        }
    }
    std::vector<uint8_t> z = Deflate(raw);

    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(picture.width));
    Put32(header, static_cast<uint32_t>(picture.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", z);
    Chunk(file, "IEND", {});

    // "x": the file must not exist yet, so a picture already kept is never written over.
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool wrote = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
