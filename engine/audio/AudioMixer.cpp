/*
 * Keeps the group volumes and pushes the gains they yield into playing voices. Get makes the mixer
 * on first use and hooks Update into the late stage of the frame. Sources are held weakly, so
 * Update and SetMuted lock each one before touching it. Update advances the backend first, so a
 * voice that has just finished is dropped by RefreshGain rather than given a new gain.
 */
#include "engine/audio/AudioMixer.h"
#include <algorithm>
#include <cmath>
#include "engine/app/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudio.h"

namespace engine {

AudioMixer& AudioMixer::Get() {
    Engine& engine = Engine::Current();
    if (auto* m = engine.Service<AudioMixer>()) return *m;
    auto* m = engine.AddService(std::make_unique<AudioMixer>());
    engine.AddFrameHook(Engine::HookStage::Late, [m] { m->Update(); });
    return *m;
}

float AudioMixer::DbToLinear(float decibels) {
    // At exactly -80 dB the formula would still give 0.0001, so the floor is cut to true silence
    // here.
    if (!(decibels > kSilentDb)) return 0.0f;  // also NaN
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::LinearToDb(float gain) {
    if (!(gain > 0.0f)) return kSilentDb;
    return std::max(kSilentDb, 20.0f * std::log10(gain));
}

const AudioMixer::Parameter* AudioMixer::Find(const std::string& name) const {
    for (const Parameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    auto* p = const_cast<Parameter*>(Find(name));
    if (!p) {
        Debug::LogWarning("Exposed name does not exist: " + name);
        return false;
    }
    // std::clamp would let NaN through, so it becomes silence first.
    if (std::isnan(decibels)) decibels = kSilentDb;
    // The mixer's range: silent to a modest boost.
    p->decibels = std::clamp(decibels, kSilentDb, 20.0f);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
    const Parameter* p = Find(name);
    if (!p) return false;
    decibels = p->decibels;
    return true;
}

float AudioMixer::GroupGain(const std::string& group) const {
    if (isMuted) return 0.0f;
    float master = 0.0f, own = 0.0f;
    for (const Parameter& p : parameters) {
        if (p.group == "Master") master = p.decibels;
        if (p.group == group && group != "Master") own = p.decibels;
    }
    // With Master at -6 dB and Music at -20 dB, Music gets about 0.501 x 0.1 = 0.05. For "Master"
    // itself own stays at 0 dB, a factor of 1, so its volume is not applied twice.
    return DbToLinear(master) * DbToLinear(own);
}

AudioBackend& AudioMixer::backend() {
    Engine& engine = Engine::Current();
    // The first backend found is kept from then on, so one must be attached before anything asks
    // for it, or the silent one stays in use.
    if (!cachedBackend) cachedBackend = engine.Service<AudioBackend>();
    if (!cachedBackend) {
        engine.log.Write(LogType::Log, "Audio: no audio backend attached; sounds are silent");
        cachedBackend = engine.AddService(std::make_unique<SilentAudio>());
    }
    return *cachedBackend;
}

void AudioMixer::Register(const std::shared_ptr<AudioSource>& source) { sources.push_back(source); }

void AudioMixer::SetMuted(bool muted) {
    if (muted == isMuted) return;
    isMuted = muted;
    // No frame may follow (a hidden page draws none): the voices take the new gain now.
    for (auto& w : sources)
        if (auto s = w.lock(); s && !s->IsDestroyed()) s->RefreshGain();
}

void AudioMixer::Update() {
    backend().Advance(Engine::Current().time.unscaledDeltaTime);
    bool sawDead = false;
    for (auto& w : sources) {
        auto s = w.lock();
        if (!s || s->IsDestroyed()) {
            sawDead = true;
            continue;
        }
        s->RefreshGain();
    }
    // Erasing waits until the loop is done, because removing entries inside it would invalidate
    // its iterators.
    if (sawDead)
        std::erase_if(sources, [](const std::weak_ptr<AudioSource>& w) {
            auto s = w.lock();
            return !s || s->IsDestroyed();
        });
}

}  // namespace engine
