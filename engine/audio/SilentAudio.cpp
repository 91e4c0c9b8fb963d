/*
 * Stands in for a sound device by counting down each voice's remaining seconds. LoadClip stores
 * only lengths, Play starts a voice from one of them, and Advance moves time on and erases voices
 * that have run out. A voice is playing exactly while it is in the map, so calls on a finished or
 * unknown id do nothing.
 */
#include "engine/audio/SilentAudio.h"
#include "engine/audio/WavInfo.h"

namespace engine {

int SilentAudio::LoadClip(const std::string& path, std::string& error) {
    WavInfo info;
    if (!WavInfo::Read(path, info, error)) return 0;
    clipLengths.push_back(info.seconds());
    // The id is the size after the push, so the first clip gets 1 and 0 stays free to mean
    // failure.
    return static_cast<int>(clipLengths.size());
}

float SilentAudio::ClipLength(int clip) const {
    if (clip <= 0 || clip > static_cast<int>(clipLengths.size())) return 0.0f;
    return clipLengths[static_cast<size_t>(clip - 1)];
}

int SilentAudio::Play(const PlayRequest& request) {
    if (request.clip <= 0 || request.clip > static_cast<int>(clipLengths.size())) return 0;
    int id = nextVoice++;
    voices[id] = {ClipLength(request.clip), request.gain, request.loop, false};
    return id;
}

void SilentAudio::Stop(int voice) { voices.erase(voice); }

void SilentAudio::Pause(int voice) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = true;
}

void SilentAudio::Resume(int voice) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = false;
}

void SilentAudio::SetGain(int voice, float gain) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.gain = gain;
}

bool SilentAudio::IsPlaying(int voice) const { return voices.count(voice) != 0; }

float SilentAudio::VoiceGain(int voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? 0.0f : it->second.gain;
}

void SilentAudio::Advance(double seconds) {
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        // A 1.0 s voice advanced by 0.4 s a frame is left with 0.6, then 0.2, then -0.2, and is
        // erased on the third frame. Paused voices lose no time.
        if (!v.paused && !v.loop) v.remaining -= seconds;
        if (!v.loop && v.remaining <= 0.0) {
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
