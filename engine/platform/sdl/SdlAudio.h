// The window backend's audio: clips as SDL2_mixer chunks, each voice on a mixer channel (music
// too), gains as channel volumes. Engine platform layer (SDL backend). When no audio device can
// be opened it logs a line and keeps going silently (SilentAudio), so the game runs without sound.
#pragma once
#include <map>
#include <memory>
#include <vector>
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudio.h"

struct Mix_Chunk;

namespace engine {

class SdlAudio : public AudioBackend {
public:
    // Opens the device; without one, the backend is silent (see deviceOpen).
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool deviceOpen() const { return open; }

    int LoadClip(const std::string& path, std::string& error) override;
    float ClipLength(int clip) const override;
    int Play(const PlayRequest& request) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetGain(int voice, float gain) override;
    bool IsPlaying(int voice) const override;
    void Advance(double seconds) override;

private:
    int Channel(int voice) const;  // the voice's channel while it still owns it, else -1
    bool open = false;
    int frequency = 0;
    int outputChannels = 0;
    int bytesPerSample = 2;
    SilentAudio silent;  // stands in when the device is missing
    struct Clip {
        Mix_Chunk* chunk;
        float seconds;
    };
    std::vector<Clip> clips;            // by id - 1
    std::map<int, int> voiceChannel;    // voice -> channel
    std::vector<int> channelVoice;      // channel -> voice playing on it (0 none)
    int nextVoice = 1;
};

}  // namespace engine
