// The headless audio backend: plays nothing, keeps time like SilentAudio, and records every play
// with the clip, the playing object's name and the gain at that moment, for the runner's report.
// Engine platform layer (headless backend); no SDL.
#pragma once
#include <string>
#include <vector>
#include "engine/audio/SilentAudio.h"

namespace engine {

class RecordingAudio : public SilentAudio {
public:
    struct PlayRecord {
        std::string clip;
        std::string source;  // the sound's name in the report
        std::string group;
        float gain;          // linear, volume and mixer together
        float decibels;      // the same in dB (-80 when silent)
    };

    int Play(const PlayRequest& request) override;
    const std::vector<PlayRecord>& plays() const { return records; }
    // The playing objects' names in order.
    std::vector<std::string> SoundNames() const;
    void ClearRecords() { records.clear(); }

private:
    std::vector<PlayRecord> records;
};

}  // namespace engine
