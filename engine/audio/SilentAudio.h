// An audio backend that plays nothing but keeps time like one: clips are read from WAV headers
// for their length, and a voice counts as playing until its length has passed (looping voices
// until stopped). Engine audio layer. The fallback when no device is there, and the base of the
// headless recorder.
#pragma once
#include <map>
#include <vector>
#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudio : public AudioBackend {
public:
    int LoadClip(const std::string& path, std::string& error) override;
    float ClipLength(int clip) const override;
    int Play(const PlayRequest& request) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetGain(int voice, float gain) override;
    bool IsPlaying(int voice) const override;
    void Advance(double seconds) override;

    // The live gain of a voice (0 when it is not playing).
    float VoiceGain(int voice) const;

private:
    struct Voice {
        double remaining;
        float gain;
        bool loop;
        bool paused;
    };
    std::vector<float> clipLengths;  // by clip id - 1
    std::map<int, Voice> voices;
    int nextVoice = 1;
};

}  // namespace engine
