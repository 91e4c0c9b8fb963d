// The orders and timings the game's code relies on: notifications on create, activate and
// deactivate; routine waits at 1/60-s frames; synchronous routine starts; scene loads.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/scene/Prefab.h"

using namespace engine;

namespace {

// Pins down when the engine notifies components, resumes routines and swaps scenes, by comparing a
// list of strings with the exact order expected. Recorder components write through this shared
// pointer, which the fixture aims at its own log for the length of one test; Waiter writes through
// its own out pointer instead. The tests step the engine by hand at 1/60 s, so what is in the log
// before a step happened synchronously, and what appears after it needed a frame. Clearing the log
// between phases keeps each comparison to one phase.
std::vector<std::string>* journal = nullptr;

struct Recorder : Behaviour {
    // The null check lets a Recorder be notified outside SetUp and TearDown, when there is no log
    // to write to.
    void Note(const std::string& what) {
        if (journal) journal->push_back(gameObject()->name + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// With an active parent or none, Awake and OnEnable have already run when AddComponent returns, so
// the log grows inside this call.
Recorder* MakeRecorder(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<Recorder>();
}

struct LifecycleTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> log;
    void SetUp() override { journal = &log; }
    // log is declared after engine and so is destroyed before it; clearing the pointer here keeps
    // a notification sent while the engine goes down from writing to a dead vector.
    void TearDown() override { journal = nullptr; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
};

}  // namespace

TEST_F(LifecycleTest, CreateActivateDeactivateDestroyOrder) {
    Recorder* a = MakeRecorder("a");
    MakeRecorder("child", a->transform());
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "child.Awake", "child.OnEnable"}));
    log.clear();
    // Start is held back to the first frame, and both objects get it before either gets Update.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "child.Start", "a.Update", "child.Update"}));
    log.clear();

    a->gameObject()->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "child.OnDisable"}));
    log.clear();
    Frames(1);
    EXPECT_TRUE(log.empty());
    // Reactivation repeats OnEnable but not Awake or Start: the next frame goes straight to
    // Update.
    a->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnEnable", "child.OnEnable", "a.Update", "child.Update"}));
    log.clear();

    // The doomed objects still get this frame's Update; then OnDisable goes to both before
    // OnDestroy goes to either.
    GameObject::Destroy(a->gameObject());
    EXPECT_TRUE(log.empty()) << "destroy waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "child.Update", "a.OnDisable", "child.OnDisable",
                                              "a.OnDestroy", "child.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("p");
    // The parent must be inactive before the child is added; otherwise AddComponent would wake the
    // child at once and the empty log below would fail.
    parent->SetActive(false);
    Recorder* r = MakeRecorder("r", parent->transform());
    Ref<Recorder> handle(r);
    Frames(2);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    GameObject::Destroy(parent);
    Frames(1);
    EXPECT_FALSE(handle) << "a handle reads empty once its object is gone";
}

// Inside a prefab's build function the same MakeRecorder calls wake nothing: "built" is logged
// first, and Instantiate then wakes the finished tree, parent before child. A component's Awake
// can therefore rely on children that the build function adds after it.
TEST_F(LifecycleTest, TemplateCopyWakesAfterItIsAssembled) {
    Prefab prefab{"Card", [](Transform* parent) {
                      Recorder* outer = MakeRecorder("card", parent);
                      MakeRecorder("icon", outer->transform());
                      if (journal) journal->push_back("built");
                      return outer->gameObject();
                  }};
    GameObject* made = Instantiate(prefab);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"built", "card.Awake", "card.OnEnable", "icon.Awake", "icon.OnEnable"}));
}

namespace {
struct Waiter : Behaviour {
    // Must be set before a routine starts, since both routines use it before their first wait.
    std::vector<std::string>* out = nullptr;
    double resumedAt = -1;
    uint64_t resumedFrame = 0;
    Routine TwoSeconds() {
        out->push_back("before");
        co_await Wait(2.0);
        resumedAt = Time::time();
        resumedFrame = Time::frameCount();
        out->push_back("after");
    }
    Routine Forever() {
        for (;;) {
            out->push_back("tick");
            co_await NextFrame();
        }
    }
};
}  // namespace

TEST_F(LifecycleTest, TwoSecondWaitResumesInFirstFrameAtOrPastTwoSeconds) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->out = &log;
    w->StartCoroutine(w->TwoSeconds());
    EXPECT_EQ(log, (std::vector<std::string>{"before"})) << "runs synchronously to its first wait";
    // 120 steps of 1/60 s make 2 s: after 119 the clock is at about 1.983 and the routine still
    // waits, and frame 120 resumes it. The 1e-6 allowance below is there because the summed steps
    // may land a hair under 2.
    Frames(119);
    EXPECT_EQ(log.size(), 1u);
    Frames(1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(w->resumedFrame, 120u);
    EXPECT_GE(w->resumedAt, 2.0 - 1e-6);
}

TEST_F(LifecycleTest, RoutinesStopWhenObjectDeactivatedAndByHandle) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->out = &log;
    RoutineHandle h = w->StartCoroutine(w->Forever());
    // One tick comes from StartCoroutine itself and one from each of the two frames, which makes
    // three.
    Frames(2);
    EXPECT_EQ(log.size(), 3u);
    // Off and on with no frame between them is enough to end the routine; reactivation does not
    // resume it.
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(log.size(), 3u) << "deactivation ends every routine of the object";

    log.clear();
    h = w->StartCoroutine(w->Forever());
    // Stopped before a frame runs, the routine leaves just the tick it logged while starting.
    w->StopCoroutine(h);
    Frames(2);
    EXPECT_EQ(log.size(), 1u);

    w->gameObject()->SetActive(false);
    log.clear();
    // Refusal means the body does not run even to its first wait, so no tick is logged, and the
    // returned handle tests false.
    EXPECT_FALSE(w->StartCoroutine(w->Forever())) << "an inactive object's routine is refused";
    EXPECT_TRUE(log.empty());
}

namespace {
struct Counter : Behaviour {
    int value = 0;
    void Update() override { ++value; }
};
struct LoadOnUpdate : Behaviour {
    int target = 1;
    // Keeps the request to a single one even when the load is held back and this component goes on
    // updating for several frames.
    bool fired = false;
    void Update() override {
        if (!fired) SceneManager::LoadScene(target);
        fired = true;
        if (journal) journal->push_back("update-after-request");
    }
};
}  // namespace

TEST_F(LifecycleTest, SceneLoadAtFrameEndKeepsSurvivors) {
    engine.scenes.SetBuildList({"Boot", "Level"});
    engine.scenes.Register("Boot", [] {
        GameObject::Create("bootThing")->AddComponent<LoadOnUpdate>();
        auto* keeper = GameObject::Create("keeper");
        keeper->AddComponent<Counter>();
        keeper->DontDestroyOnLoad();
    });
    engine.scenes.Register("Level", [] { MakeRecorder("level"); });
    // LoadSceneNow has switched scenes by the time it returns, whereas LoadScene only leaves a
    // request for the frame step to carry out.
    engine.LoadSceneNow(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
    Frames(1);
    // The request came mid-frame: the rest of the frame ran, then the load.
    EXPECT_EQ(log, (std::vector<std::string>{"update-after-request", "level.Awake", "level.OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(GameObject::Find("bootThing"), nullptr);
    GameObject* keeper = GameObject::Find("keeper");
    ASSERT_NE(keeper, nullptr);
    // One Update in the frame that requested the load plus two afterwards make 3; a counter built
    // anew would show less.
    Frames(2);
    EXPECT_EQ(keeper->GetComponent<Counter>()->value, 3) << "a survivor keeps its state and keeps running";
}

// A load whose files are not there yet waits: the scene it leaves keeps its frames, the gate is
// asked once a frame with the scene's name, and the load happens the frame the gate says yes.
TEST_F(LifecycleTest, AHeldBackLoadWaitsWhileTheSceneGoesOn) {
    engine.scenes.SetBuildList({"Boot", "Level"});
    engine.scenes.Register("Boot", [] {
        GameObject::Create("bootThing")->AddComponent<LoadOnUpdate>();
        GameObject::Create("counter")->AddComponent<Counter>();
    });
    engine.scenes.Register("Level", [] { MakeRecorder("level"); });
    std::vector<std::string> asked;
    bool ready = false;
    engine.scenes.readyToLoad = [&](const std::string& name) {
        asked.push_back(name);
        return ready;
    };
    // The gate is already in place here, yet asked later holds nothing but "Level", so
    // LoadSceneNow does not consult it.
    engine.LoadSceneNow(0);
    Counter* counter = GameObject::Find("counter")->GetComponent<Counter>();
    Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
    EXPECT_EQ(counter->value, 3) << "the scene being left keeps running";
    EXPECT_EQ(asked, (std::vector<std::string>{"Level", "Level", "Level"}));
    ready = true;
    // The fourth question gets a yes and the scene changes within this same step. The counter
    // pointer must not be used from here on, hence the lookup by name.
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_EQ(GameObject::Find("counter"), nullptr);
    Frames(1);
    EXPECT_EQ(asked.size(), 4u) << "with no load pending the gate is not asked";
}

TEST_F(LifecycleTest, UnknownSceneIsRefusedWithALogLine) {
    engine.scenes.SetBuildList({"Boot"});
    // Index 5 is beyond a list of one, and the name in the next call is not in the list. Neither
    // call leaves a request behind, so after a frame there is still no active scene.
    SceneManager::LoadScene(5);
    SceneManager::LoadScene("Nowhere");
    Frames(1);
    ASSERT_GE(engine.log.lines.size(), 2u);
    EXPECT_EQ(engine.log.lines[0].type, LogType::Error);
    EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
}
