/*
 * Plays clips through SDL2_mixer and hands out voice ids that stay distinct while mixer channels
 * are reused. Play ties a voice to a channel in two tables, voiceChannel and channelVoice, and
 * later calls on that voice go through Channel, which accepts it only while both agree. Advance
 * drops the ties of finished voices. Without a device the calls are passed to the silent backend.
 */
#include "engine/platform/sdl/SdlAudio.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include "engine/app/Log.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
constexpr int kChannels = 32;  // a handful of sounds at once and the music

void Note(const std::string& line) {
    if (Engine::HasCurrent()) Debug::Log(line);
}
}  // namespace

// Either failure returns with open still false, which is what routes later calls to silent. The
// format is read back after opening because clip lengths depend on what the device really runs at.
SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Note(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds are silent");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Note(std::string("Audio: no audio device (") + Mix_GetError() + "); sounds are silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &outputChannels);
    bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kChannels);
    channelVoice.assign(kChannels, 0);
    open = true;
}

// Channels are halted first so that nothing is still reading a chunk when it is freed, and the
// chunks go before the mixer closes.
SdlAudio::~SdlAudio() {
    if (!open) return;
    Mix_HaltChannel(-1);
    for (Clip& c : clips) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::LoadClip(const std::string& path, std::string& error) {
    if (!open) return silent.LoadClip(path, error);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        error = "'" + path + "': " + Mix_GetError();
        return 0;
    }
    // At 44100 Hz with 2 channels and 2 bytes a sample this is 176400, so a chunk of 88200 bytes
    // lasts 0.5 seconds.
    const double bytesPerSecond = static_cast<double>(frequency) * outputChannels * bytesPerSample;
    clips.push_back({chunk, bytesPerSecond > 0 ? static_cast<float>(chunk->alen / bytesPerSecond) : 0.0f});
    return static_cast<int>(clips.size());
}

float SdlAudio::ClipLength(int clip) const {
    if (!open) return silent.ClipLength(clip);
    if (clip <= 0 || clip > static_cast<int>(clips.size())) return 0.0f;
    return clips[static_cast<size_t>(clip - 1)].seconds;
}

// A finished channel can go to a new voice before Advance has run. If voice 1 ended on channel 0
// and voice 2 now plays there, channelVoice[0] is 2, so Channel(1) gives -1 and a late Stop(1)
// cannot cut voice 2 off.
int SdlAudio::Channel(int voice) const {
    auto it = voiceChannel.find(voice);
    if (it == voiceChannel.end()) return -1;
    int ch = it->second;
    return (ch >= 0 && ch < static_cast<int>(channelVoice.size()) && channelVoice[ch] == voice) ? ch : -1;
}

int SdlAudio::Play(const PlayRequest& request) {
    if (!open) return silent.Play(request);
    if (request.clip <= 0 || request.clip > static_cast<int>(clips.size())) return 0;
    int ch = Mix_PlayChannel(-1, clips[static_cast<size_t>(request.clip - 1)].chunk, request.loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(channelVoice.size())) return 0;  // every channel busy
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(request.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    int voice = nextVoice++;
    channelVoice[ch] = voice;
    voiceChannel[voice] = ch;
    return voice;
}

void SdlAudio::Stop(int voice) {
    if (!open) return silent.Stop(voice);
    if (int ch = Channel(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channelVoice[ch] = 0;
    }
    voiceChannel.erase(voice);
}

void SdlAudio::Pause(int voice) {
    if (!open) return silent.Pause(voice);
    if (int ch = Channel(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudio::Resume(int voice) {
    if (!open) return silent.Resume(voice);
    if (int ch = Channel(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudio::SetGain(int voice, float gain) {
    if (!open) return silent.SetGain(voice, gain);
    if (int ch = Channel(voice); ch >= 0)
        Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudio::IsPlaying(int voice) const {
    if (!open) return silent.IsPlaying(voice);
    int ch = Channel(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudio::Advance(double seconds) {
    if (!open) return silent.Advance(seconds);
    // Forget voices whose channel finished, so the map stays small.
    for (auto it = voiceChannel.begin(); it != voiceChannel.end();) {
        int ch = Channel(it->first);
        // SDL2_mixer counts a paused channel as playing, so a paused voice is kept here and can
        // still be resumed.
        if (ch < 0 || Mix_Playing(ch) == 0) {
            if (ch >= 0) channelVoice[ch] = 0;
            it = voiceChannel.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
