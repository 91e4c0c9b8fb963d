// The mixer's decibel parameters and the gains they give, sources playing through the backend
// (restart, pause, stop on deactivation, live gain), the headless recorder and WAV headers.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/RecordingAudio.h"
#include "engine/platform/sdl/SdlAudio.h"

using namespace engine;

namespace {

// Builds a complete PCM WAV in memory: a 44-byte header followed by zero samples. The RIFF size
// counts everything after its own field, hence 36 plus the data bytes. 4000 mono 16-bit frames
// give 8000 data bytes, a RIFF size of 8036 and 8044 bytes in all.
std::string WavBytes(int sampleRate, int channels, int bits, int frames) {
    // WAV fields are little-endian, so the low byte goes first whatever the host's byte order.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    uint32_t data = static_cast<uint32_t>(frames * channels * bits / 8);
    std::string b = "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(uint16_t(channels)) +
                    u32(uint32_t(sampleRate)) + u32(uint32_t(sampleRate * channels * bits / 8)) +
                    u16(uint16_t(channels * bits / 8)) + u16(uint16_t(bits)) + "data" + u32(data);
    b.append(data, '\0');
    return b;
}

// Each test gets a fresh engine whose audio service is the recorder. The engine takes ownership of
// it, so `audio` is a borrowed pointer, valid only while `engine` lives. The folder carries the
// test's name, which keeps the clip files of different tests apart.
struct AudioTest : ::testing::Test {
    Engine engine;
    RecordingAudio* audio = nullptr;
    std::filesystem::path dir;
    void SetUp() override {
        audio = engine.AddService(std::make_unique<RecordingAudio>());
        dir = std::filesystem::temp_directory_path() /
              ("gc_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes a silent 8000 Hz mono 16-bit clip, so 0.5 seconds is 4000 frames. The temporary
    // stream closes at the end of its statement, so the file is complete before the caller loads
    // the returned path.
    std::string WriteWav(const std::string& name, float seconds) {
        auto path = dir / (name + ".wav");
        std::ofstream(path, std::ios::binary) << WavBytes(8000, 1, 16, static_cast<int>(seconds * 8000));
        return path.string();
    }
    // Object and clip file share one name, which is what the recorder's logs are later compared
    // with. A second source of the same name within a test would overwrite the first one's file.
    AudioSource* Source(const std::string& name, const std::string& group, float seconds) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = AudioClip::Load(WriteWav(name, seconds));
        s->outputGroup = group;
        return s;
    }
    // Steps are a fixed 1/60 s, so clip endings depend on the frame count and not on the machine's
    // speed: 60 frames are one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
};

}  // namespace

TEST_F(AudioTest, DecibelParametersGiveGroupTimesMasterGain) {
    AudioMixer& mixer = AudioMixer::Get();
    struct Case {
        float master, music, sfx;
        float musicGain, sfxGain;
    };
    // A gain is 10^(dB/20), and group and master multiply: -6.0206 dB is 0.5, so setting it on
    // both gives 0.25 for music, while effects, lowered by the master alone, stay at 0.5.
    const Case cases[] = {
        {0, 0, 0, 1.0f, 1.0f},
        {0, -40, 0, 0.01f, 1.0f},       // the finish screen's music dip
        {0, -80, 0, 0.0f, 1.0f},        // music off
        {-80, 0, 0, 0.0f, 0.0f},        // sound off silences both
        {-6.0206f, -6.0206f, 0, 0.25f, 0.5f},
        {0, -200, 0, 0.0f, 1.0f},       // below the floor is silent too
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer.SetFloat("masterVol", c.master));
        ASSERT_TRUE(mixer.SetFloat("musicVol", c.music));
        ASSERT_TRUE(mixer.SetFloat("sfxVol", c.sfx));
        EXPECT_NEAR(mixer.GroupGain("Music"), c.musicGain, 1e-4f) << c.master << " " << c.music;
        EXPECT_NEAR(mixer.GroupGain("SFX"), c.sfxGain, 1e-4f) << c.master << " " << c.sfx;
    }
    // The last row stored -200, yet -80 is read back: the parameter itself is held at the floor,
    // not just the gain worked out from it. An unknown parameter name is refused by both setter
    // and getter.
    float db = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("musicVol", db));
    EXPECT_FLOAT_EQ(db, -80.0f);
    EXPECT_FALSE(mixer.SetFloat("volume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("volume", db));
}

TEST_F(AudioTest, RecorderLogsEveryPlayWithItsGainAtThatMoment) {
    AudioSource* click = Source("btnClick", "SFX", 0.2f);
    AudioSource* music = Source("music", "Music", 2.0f);
    music->loop = true;
    click->volume = 0.5f;
    AudioMixer::Get().SetFloat("musicVol", -40.0f);
    music->Play();
    click->Play();
    // The same source plays again after its group is silenced. The earlier entry must keep gain
    // 0.5 (20·log10(0.5) = -6.0206 dB), while the new one has gain 0 and reports the -80 floor
    // instead of minus infinity.
    AudioMixer::Get().SetFloat("sfxVol", -80.0f);
    click->Play();

    ASSERT_EQ(audio->plays().size(), 3u);
    EXPECT_EQ(audio->SoundNames(), (std::vector<std::string>{"music", "btnClick", "btnClick"}));
    EXPECT_EQ(audio->plays()[0].clip, "music");
    EXPECT_NEAR(audio->plays()[0].decibels, -40.0f, 1e-3f);
    EXPECT_NEAR(audio->plays()[1].gain, 0.5f, 1e-6f);
    EXPECT_NEAR(audio->plays()[1].decibels, -6.0206f, 1e-3f);
    EXPECT_EQ(audio->plays()[2].gain, 0.0f);
    EXPECT_EQ(audio->plays()[2].decibels, -80.0f);
}

TEST_F(AudioTest, SourcesEndStopRestartAndFollowTheMixerLive) {
    // Half a second is 30 frames. 20 run before the pause and 12 after it, 32 in all, so the clip
    // ends in the second stretch. If the 60 paused frames counted, it would already be over at
    // UnPause.
    AudioSource* step = Source("stepComplete", "SFX", 0.5f);
    step->Play();
    EXPECT_TRUE(step->isPlaying());
    Frames(20);
    step->Pause();
    EXPECT_FALSE(step->isPlaying());
    Frames(60);  // paused time does not count
    step->UnPause();
    EXPECT_TRUE(step->isPlaying());
    Frames(12);
    EXPECT_FALSE(step->isPlaying());

    AudioSource* music = Source("music", "Music", 1.0f);
    music->loop = true;
    music->Play();
    // Two seconds is twice the clip's length, so only looping can keep it playing.
    Frames(120);
    EXPECT_TRUE(music->isPlaying());
    AudioMixer::Get().SetFloat("musicVol", -20.0f);
    Frames(1);
    // The voice's gain changed while it played; no new play was recorded.
    EXPECT_EQ(audio->plays().size(), 2u);
    // -20 dB is a gain of 0.1. The source's own figure and the backend voice's are checked
    // separately, since a right calculation could still fail to reach the voice.
    EXPECT_NEAR(music->EffectiveGain(), 0.1f, 1e-5f);
    EXPECT_NEAR(audio->VoiceGain(2), 0.1f, 1e-5f);  // the music's voice (the second one played)

    music->gameObject()->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    music->Play();  // refused on an inactive object
    EXPECT_EQ(audio->plays().size(), 2u);
}

// Out of sight the mixer is muted: a playing voice goes silent at once (no frame follows on a
// hidden page), a sound started meanwhile is silent too, and the settings' volumes are untouched,
// so the music comes back at them.
TEST_F(AudioTest, MutedMixerSilencesEveryVoiceAtOnceAndGivesTheSettingsBack) {
    AudioMixer& mixer = AudioMixer::Get();
    mixer.SetFloat("musicVol", -6.0f);
    AudioSource* music = Source("music", "Music", 5.0f);
    music->loop = true;
    music->Play();
    Frames(2);
    // Voices are numbered from 1 in play order, so the music is voice 1 here. Its gain is kept for
    // comparison after the mute is lifted.
    const float playing = audio->VoiceGain(1);
    EXPECT_NEAR(playing, AudioMixer::DbToLinear(-6.0f), 1e-5f);

    mixer.SetMuted(true);
    EXPECT_EQ(audio->VoiceGain(1), 0.0f) << "silent before the next frame";
    AudioSource* click = Source("btnClick", "SFX", 0.2f);
    click->Play();
    EXPECT_EQ(audio->plays().back().gain, 0.0f);
    Frames(3);
    EXPECT_EQ(audio->VoiceGain(1), 0.0f) << "a frame does not undo the mute";
    float musicDb = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("musicVol", musicDb));
    EXPECT_EQ(musicDb, -6.0f);

    // No frame is stepped before the check, so lifting the mute must also reach the voice at once.
    // The voice went on playing while silent and is not started again.
    mixer.SetMuted(false);
    EXPECT_NEAR(audio->VoiceGain(1), playing, 1e-6f);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, BadClipFilesAreReportedNotPlayed) {
    std::ofstream(dir / "junk.wav") << "not audio at all";
    EXPECT_EQ(AudioClip::Load((dir / "junk.wav").string()), nullptr);
    EXPECT_EQ(AudioClip::Load((dir / "missing.wav").string()), nullptr);
    AudioSource* s = GameObject::Create("error")->AddComponent<AudioSource>();
    s->Play();  // no clip: a warning, nothing played
    EXPECT_TRUE(audio->plays().empty());

    struct Case {
        std::string bytes;
        bool ok;
        float seconds;
    };
    // The header still promises 32000 data bytes but only 16000 remain. At 32000 bytes per second
    // that is 0.5 s, so the length must come from the bytes present, not from the declared size.
    std::string truncated = WavBytes(8000, 2, 16, 8000);
    truncated.resize(truncated.size() - 16000);  // half the samples missing
    // The refused inputs are a header without a format chunk, an empty text and a format with zero
    // channels, which would leave no bytes per second to divide by.
    for (const Case& c : {Case{WavBytes(44100, 2, 16, 44100), true, 1.0f}, Case{WavBytes(8000, 1, 8, 4000), true, 0.5f},
                          Case{truncated, true, 0.5f}, Case{"RIFF1234WAVEdata", false, 0}, Case{"", false, 0},
                          Case{WavBytes(8000, 0, 16, 10), false, 0}}) {
        WavInfo info;
        std::string error;
        EXPECT_EQ(WavInfo::Parse(c.bytes, info, error), c.ok) << error;
        if (c.ok) {
            EXPECT_NEAR(info.seconds(), c.seconds, 1e-4f);
        }
    }
}

TEST_F(AudioTest, WindowBackendPlaysOrFallsBackToSilence) {
    // The final 0 keeps a driver already chosen in the environment. It has to be set before the
    // backend opens its device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card on a build machine
    SdlAudio sdl;
    std::string error;
    // Clip and voice ids are positive, and 0 means the load failed, with the reason in `error`.
    int clip = sdl.LoadClip(WriteWav("buyItem", 0.25f), error);
    ASSERT_GT(clip, 0) << error;
    EXPECT_NEAR(sdl.ClipLength(clip), 0.25f, 0.01f);
    int voice = sdl.Play({clip, 0.5f, true, "buyItem", "buyItem", "SFX"});
    ASSERT_GT(voice, 0);
    EXPECT_TRUE(sdl.IsPlaying(voice));
    sdl.SetGain(voice, 0.0f);
    sdl.Stop(voice);
    EXPECT_FALSE(sdl.IsPlaying(voice));
    EXPECT_EQ(sdl.LoadClip((dir / "missing.wav").string(), error), 0);
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
}
