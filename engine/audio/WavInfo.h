// Reads the header of a RIFF/WAVE file (PCM or float): format and length, without the samples.
// Engine audio layer. Used by backends that do not decode sound themselves.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint32_t dataBytes = 0;          // the sample bytes the file holds
    uint32_t declaredDataBytes = 0;  // what its data chunk says; more than dataBytes when cut short
    float seconds() const;

    // false with error ("not a WAV file", "no data chunk", ...) naming the file.
    static bool Read(const std::string& path, WavInfo& info, std::string& error);
    static bool Parse(const std::string& bytes, WavInfo& info, std::string& error);
};

}  // namespace engine
