/*
 * Ties one object's clip to at most one backend voice at a time. Attaching registers the source
 * with the mixer, whose per-frame pass then calls RefreshGain. Play stores the voice id that Stop,
 * Pause and UnPause act on, and 0 means there is no voice, which makes those calls harmless to
 * repeat.
 */
#include "engine/audio/AudioSource.h"
#include <algorithm>
#include "engine/app/Log.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::OnAttach() { AudioMixer::Get().Register(std::static_pointer_cast<AudioSource>(SharedFromThis())); }

float AudioSource::EffectiveGain() const {
    return std::clamp(volume, 0.0f, 1.0f) * AudioMixer::Get().GroupGain(outputGroup);
}

void AudioSource::Play() {
    if (!gameObject() || !gameObject()->activeInHierarchy() || !enabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    if (!clip) {
        Debug::LogWarning("AudioSource on '" + gameObject()->name + "' has no clip to play");
        return;
    }
    AudioBackend& backend = AudioMixer::Get().backend();
    // The old voice is stopped before its id is overwritten; otherwise it would play on with
    // nothing left to stop it.
    if (voice) backend.Stop(voice);
    PlayRequest request;
    request.clip = clip->id;
    // Remembering the starting gain spares RefreshGain a needless SetGain on the next frame.
    request.gain = appliedGain = EffectiveGain();
    request.loop = loop;
    request.clipName = clip->name;
    request.source = gameObject()->name;
    request.group = outputGroup;
    voice = backend.Play(request);
    paused = false;
}

void AudioSource::Stop() {
    if (voice) AudioMixer::Get().backend().Stop(voice);
    voice = 0;
    paused = false;
}

void AudioSource::Pause() {
    if (!voice || paused) return;
    AudioMixer::Get().backend().Pause(voice);
    paused = true;
}

void AudioSource::UnPause() {
    if (!voice || !paused) return;
    AudioMixer::Get().backend().Resume(voice);
    paused = false;
}

bool AudioSource::isPlaying() const { return voice && !paused && AudioMixer::Get().backend().IsPlaying(voice); }

void AudioSource::RefreshGain() {
    if (!voice) return;
    AudioBackend& backend = AudioMixer::Get().backend();
    // A voice that ended by itself is forgotten here. A paused one still counts as playing for the
    // backend, so it keeps its id and can be resumed.
    if (!backend.IsPlaying(voice)) {
        voice = 0;
        return;
    }
    float gain = EffectiveGain();
    if (gain != appliedGain) {
        backend.SetGain(voice, gain);
        appliedGain = gain;
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
