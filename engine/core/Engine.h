// The engine: owns every object, the clock, input, screen, log, random source, store, scenes
// and routines, and runs the frame. Engine core layer. One engine is current at a time
// (Engine::Current()); the game's static facades (Time, Input, Screen, Debug, ...) go through it.
//
// Frame order (Step):
//   1. the clock advances
//   2. queued input becomes this frame's pointer state; frame hooks "input" dispatch interface
//      and collider events
//   3. Start of every behaviour that became active since the last frame
//   4. Update of every active behaviour, in creation order
//   5. timed routines whose wait is over resume
//   6. LateUpdate; frame hooks "late" (layout)
//   7. deferred destroys
//   8. a scene load requested during the frame (or before, while scenes.readyToLoad held it back)
//   9. frame hooks "render"
// While the scene is frozen (full-screen content of the publisher covers the game, as an ad or a
// dialog does on a phone), steps 3 to 6 skip the scene's behaviours and routines and the scene's
// clock holds still; objects that survive scene loads (the store object, the facade, the
// publisher's own screens) go on, and real time runs.
// An exception thrown by a notification or a routine step is caught there and logged as an
// exception (engine/core/Guarded.h): that routine ends, and the frame goes on with the next one.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/SceneManager.h"
#include "engine/screen/Screen.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

class Behaviour;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();
    void MakeCurrent();

    // One frame of dtSeconds real time (scaled by the time scale for game time).
    void Step(double dtSeconds);
    bool inFrame() const { return frameRunning; }

    // Objects.
    GameObject* CreateObject(const std::string& name, Transform* parent);
    void Destroy(GameObject* object);
    void DestroyImmediate(GameObject* object);
    void FlushDestroys();
    std::vector<GameObject*> Objects() const;      // every live object in creation order
    std::vector<GameObject*> RootObjects() const;
    GameObject* FindByPath(const std::string& pathSuffix, bool activeOnly = true) const;

    // Building: while a build runs (a scene or a template copy), new objects get no
    // notifications; at the end the new active objects are woken in creation order.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth > 0; }

    // Scenes.
    void RequestSceneLoad(int buildIndex);
    void LoadSceneNow(int buildIndex);

    // Application notifications from the backend.
    void SendFocus(bool hasFocus);
    void SendPause(bool paused);
    // Every awake behaviour hears OnApplicationQuit once a run (a quit asked for twice, by the
    // window's close and the back key, tells them once), then the frame loop stops.
    void SendQuit();
    void SendLowMemory();
    int AddLowMemoryListener(std::function<void()> listener);
    void RemoveLowMemoryListener(int id);
    void SetSceneFrozen(bool frozen) { sceneHeld = frozen; }
    bool sceneFrozen() const { return sceneHeld; }
    // Whether the behaviour gets its frame: always, except a scene behaviour while the scene is frozen.
    bool Runs(const Behaviour* behaviour) const;
    bool quitRequested() const { return quitFlag; }
    // Ends the run because going on would do harm (the player record cannot be read): the reason
    // is logged as an error and kept for the app to print; the frame loop stops like a quit.
    void Stop(const std::string& why);
    const std::string& stopReason() const { return stopText; }

    // Frame hooks for the systems above the core (interface events, layout, rendering).
    enum class HookStage { Input, Late, Render };
    int AddFrameHook(HookStage stage, std::function<void()> hook);
    void RemoveFrameHook(int id);

    TimeState time;
    InputSystem input;
    ScreenState screen;
    LogSystem log;
    RandomSource random;
    SceneSystem scenes;
    RoutineRunner routines;
    KeyValueStore* store = nullptr;        // never null: a memory store until one is attached
    PlatformServices* platform = nullptr;  // never null: a recorder until a backend attaches

    void SetStore(KeyValueStore* s);
    void SetPlatform(PlatformServices* p);

    // Engine-wide extension slots that systems above the core attach to (one per kind),
    // so the core need not know their types.
    template <class T>
    T* Service() const {
        for (auto& s : services)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <class T>
    T* AddService(std::unique_ptr<T> service) {
        T* raw = service.get();
        services.push_back(std::move(service));
        return raw;
    }

private:
    friend class GameObject;
    friend class Behaviour;

    void Register(std::shared_ptr<GameObject> object);
    void RegisterBehaviour(Behaviour* behaviour);
    void WakeObject(GameObject* object);
    void DestroyNow(GameObject* object);
    void RunHooks(HookStage stage);

    std::vector<std::shared_ptr<GameObject>> objects;
    std::vector<Behaviour*> behaviours;  // creation order; dead entries are null until compacted
    std::vector<GameObject*> pendingDestroys;
    std::vector<GameObject*> builtObjects;
    std::vector<std::pair<int, std::function<void()>>> lowMemoryListeners;
    struct Hook {
        int id;
        HookStage stage;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks;
    std::vector<std::unique_ptr<ServiceBase>> services;
    std::unique_ptr<KeyValueStore> defaultStore;
    std::unique_ptr<RecordingPlatformServices> defaultPlatform;
    uint64_t nextCreationId = 1;
    int nextHookId = 1;
    int buildDepth = 0;
    bool frameRunning = false;
    bool quitFlag = false;
    bool quitSent = false;
    bool sceneHeld = false;
    std::string stopText;
    Engine* previous = nullptr;
};

}  // namespace engine
