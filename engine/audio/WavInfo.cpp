/*
 * Finds a WAV file's format and sample byte count by walking its chunks. Read loads the whole file
 * into memory and hands it to Parse, which skips unknown chunks and stops at the first data chunk.
 * The format chunk must come before that one, since its values are checked there. The result is
 * built in a local copy, so a failed call leaves the caller's info unchanged.
 */
#include "engine/audio/WavInfo.h"
#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
uint32_t U32(const std::string& b, size_t at) {
    // The bytes are little-endian, and the cast to unsigned char keeps values from 0x80 up from
    // being sign-extended into the higher bits.
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
}  // namespace

float WavInfo::seconds() const {
    // 44100 Hz with 2 channels of 16 bits is 176400 bytes a second, so 352800 data bytes last 2
    // seconds. An unfilled WavInfo gives 0 here and skips the division.
    const double bytesPerSecond = static_cast<double>(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? static_cast<float>(dataBytes / bytesPerSecond) : 0.0f;
}

bool WavInfo::Read(const std::string& path, WavInfo& info, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "'" + path + "': cannot open the file";
        return false;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!Parse(bytes.str(), info, error)) {
        error = "'" + path + "': " + error;
        return false;
    }
    return true;
}

bool WavInfo::Parse(const std::string& b, WavInfo& info, std::string& error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a WAV file";
        return false;
    }
    WavInfo w;
    bool haveFormat = false;
    size_t at = 12;
    // A full 8-byte chunk header must fit, which also keeps body within the file, so the
    // subtraction for dataBytes cannot wrap below zero.
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            // Both the declared size and the bytes really present must cover the 16 bytes read
            // below.
            if (size < 16 || body + 16 > b.size()) {
                error = "format chunk too short";
                return false;
            }
            const uint16_t format = U16(b, body);
            if (format != 1 && format != 3 && format != 0xFFFE) {
                error = "unsupported sample format " + std::to_string(format);
                return false;
            }
            w.channels = U16(b, body + 2);
            w.sampleRate = static_cast<int>(U32(b, body + 4));
            w.bitsPerSample = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "data before the format chunk";
                return false;
            }
            // A truncated file plays what it holds.
            w.dataBytes = static_cast<uint32_t>(std::min<size_t>(size, b.size() - body));
            w.declaredDataBytes = size;
            if (w.channels <= 0 || w.sampleRate <= 0 || w.bitsPerSample <= 0 || w.bitsPerSample % 8 != 0) {
                error = "bad channel count, rate or sample size";
                return false;
            }
            info = w;
            return true;
        }
        // A chunk at 12 with size 5 has its body at 20 and one pad byte, so the next header is at
        // 26; without the pad, later ids would be read one byte off.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    error = "no data chunk";
    return false;
}

}  // namespace engine
