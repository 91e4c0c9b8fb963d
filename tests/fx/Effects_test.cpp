// Particle effects (rates, bursts, the playing/emitting states, drawing) and animation triggers
// (built-in clips, freezing by disabling, clips read from JSON).
#include <gtest/gtest.h>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
struct EffectsTest : ::testing::Test {
    Engine engine;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
};
}  // namespace

TEST_F(EffectsTest, ParticlesEmitByRateAndBurstThenPlayOut) {
    auto* ps = GameObject::Create("stepCompleteParticles")->AddComponent<ParticleSystem>();
    ps->duration = 1.0f;
    ps->emissionRate = 30.0f;
    ps->bursts = {{0.0f, 20}, {0.5f, 10}};
    ps->startLifetime = 0.5f;
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 20);  // the opening burst (rate not yet a whole particle)
    Frames(59);
    EXPECT_FALSE(ps->isEmitting());      // a non-looping second is over
    EXPECT_TRUE(ps->isPlaying());        // its last particles still fly
    Frames(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    // Stop ends the emission at once; Play after the end starts again.
    ps->Play();
    Frames(6);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    int alive = ps->particleCount();
    Frames(1);
    EXPECT_LE(ps->particleCount(), alive);
    ps->Play();
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(EffectsTest, RateOverALoopingSecondAndGravity) {
    auto* ps = GameObject::Create("dust")->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->duration = 0.25f;
    ps->emissionRate = 60.0f;
    ps->startLifetime = 5.0f;
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->Play();
    Frames(60);
    EXPECT_NEAR(ps->particleCount(), 60, 1);
    EXPECT_TRUE(ps->isEmitting());
    // The first particle has fallen for about a second: about g/2.
    float lowest = 0.0f;
    for (const auto& p : ps->particles()) lowest = std::min(lowest, p.position.y);
    EXPECT_NEAR(lowest, -0.5f * 9.81f, 0.3f);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectsTest, ParticlesDrawAsQuadsInFrontOfTheCamera) {
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    auto* ps = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    ps->transform()->localPosition = {0, 0, 10};
    ps->startSpeed = 0.0f;
    ps->startSize = 1.0f;
    ps->Emit(3);
    auto* behind = GameObject::Create("behind")->AddComponent<ParticleSystem>();
    behind->transform()->localPosition = {0, 0, -10};
    behind->Emit(2);
    DrawList list;
    ps->Draw(list, *Camera::main());
    behind->Draw(list, *Camera::main());
    ASSERT_EQ(list.vertices.size(), 12u);  // three quads; the ones behind the camera are not drawn
    // Centred on the screen; 1 unit at depth 10 with a 60-degree view is 1920 / (2 * 10 * tan 30) px.
    float side = list.vertices[2].position.x - list.vertices[0].position.x;
    EXPECT_NEAR(side, 1920.0f / (20.0f * std::tan(glm::radians(30.0f))), 0.5f);
    EXPECT_NEAR((list.vertices[0].position.x + list.vertices[2].position.x) * 0.5f, 540.0f, 0.5f);
}

TEST_F(EffectsTest, TriggersPlayClipsAndDisablingFreezes) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    GameObject* arrow = GameObject::Create("multiplierArrow", canvas->transform());
    auto* img = arrow->AddComponent<Image>();
    auto* anim = arrow->AddComponent<Animator>();
    anim->AddClip(AnimationClip::Pop("show"));
    anim->AddClip(AnimationClip::Fade("fade", 0.5f));
    anim->AddClip(AnimationClip::Swing("swing", 30.0f, 150.0f, 1.0f));

    anim->SetTrigger("show");
    Frames(9);  // 0.15 s: the peak
    EXPECT_NEAR(arrow->transform()->localScale.x, 1.2f, 1e-3f);
    Frames(30);
    EXPECT_FLOAT_EQ(arrow->transform()->localScale.x, 1.0f);
    EXPECT_FALSE(anim->isPlaying());

    anim->SetTrigger("fade");
    Frames(15);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-3f);

    anim->SetTrigger("swing");
    Frames(30);  // half a sweep: 90 degrees
    EXPECT_NEAR(arrow->transform()->eulerAngles().z, 90.0f, 0.1f);
    anim->SetEnabled(false);
    Frames(20);
    EXPECT_NEAR(arrow->transform()->eulerAngles().z, 90.0f, 0.1f);
    anim->SetTrigger("show");  // dropped while disabled
    EXPECT_EQ(anim->currentClip(), "swing");
    Frames(200);  // a looping clip goes on after its length
    anim->SetEnabled(true);
    Frames(60);
    EXPECT_TRUE(anim->isPlaying());
}

TEST(AnimationClipJson, ReadsClipsAndNamesWhatIsWrong) {
    AnimationClip clip;
    std::string error;
    ASSERT_TRUE(AnimationClip::FromJson(
        R"({"name": "bonus", "loop": true, "tracks": [{"property": "scale", "keys": [[0, 1], [0.2, 1.3], [0.4, 1]]},
                                                      {"property": "anchoredY", "keys": [[0, 0], [0.4, 50]]}]})",
        clip, error))
        << error;
    EXPECT_EQ(clip.name, "bonus");
    EXPECT_TRUE(clip.loop);
    EXPECT_FLOAT_EQ(clip.length(), 0.4f);
    EXPECT_FLOAT_EQ(clip.tracks[0].Sample(0.1f), 1.15f);

    struct Bad {
        const char* json;
        const char* mentions;
    };
    for (const Bad& b : {Bad{"[1, 2]", "not a JSON object"}, Bad{R"({"tracks": []})", "name"},
                         Bad{R"({"name": "a"})", "tracks"},
                         Bad{R"({"name": "a", "tracks": [{"property": "colour", "keys": [[0, 1]]}]})", "colour"},
                         Bad{R"({"name": "a", "tracks": [{"property": "alpha", "keys": [[1, 1], [0, 0]]}]})", "rise"},
                         Bad{R"({"name": "a", "tracks": [{"property": "alpha", "keys": [[0]]}]})", "[seconds, value]"},
                         Bad{R"({"name": "a", "loop": 1, "tracks": []})", "loop"}}) {
        EXPECT_FALSE(AnimationClip::FromJson(b.json, clip, error)) << b.json;
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    }
    EXPECT_EQ(clip.name, "bonus");  // a failed read leaves the clip alone
}
