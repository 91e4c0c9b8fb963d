// What the audio layer needs from a platform: load a clip, play a voice at a gain, stop, pause,
// change the gain of a playing voice, ask whether it still plays. Engine audio layer; attach one
// to the engine with Engine::AddService (SdlAudio for a window, RecordingAudio headless). Without
// one the mixer makes a SilentAudio. Gains are linear, 0 (silent) to 1.
#pragma once
#include <string>
#include "engine/core/Engine.h"

namespace engine {

struct PlayRequest {
    int clip = 0;
    float gain = 1.0f;
    bool loop = false;
    std::string clipName;
    std::string source;  // the playing object's name (the sound's name in reports)
    std::string group;   // the mixer group
};

class AudioBackend : public Engine::ServiceBase {
public:
    // A clip id above 0, or 0 with error naming the file and what is wrong.
    virtual int LoadClip(const std::string& path, std::string& error) = 0;
    virtual float ClipLength(int clip) const = 0;  // seconds
    // A voice id above 0, or 0 when nothing could play.
    virtual int Play(const PlayRequest& request) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    // Started and not yet finished or stopped (a paused voice still counts).
    virtual bool IsPlaying(int voice) const = 0;
    // The frame's real time passed, for backends that keep time themselves.
    virtual void Advance(double /*seconds*/) {}
};

}  // namespace engine
