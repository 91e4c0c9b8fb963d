/*
 * Keeps the game's objects alive through shared pointers and drives their behaviours frame by
 * frame. Step sends Start, Update and LateUpdate by walking one flat behaviour list by index, with
 * hooks, routine resumption, queued destruction and scene loading at fixed points around them.
 * Because notifications can destroy things in the middle of such a walk, DestroyNow only nulls
 * entries, and FlushDestroys or a scene load compacts the list afterwards. Objects made between
 * BeginBuild and the outermost EndBuild stay asleep until the whole build exists, then wake in
 * creation order. Scene loads run through the same build and destroy paths.
 */
#include "engine/core/Engine.h"
#include <algorithm>
#include "engine/core/Behaviour.h"
#include "engine/core/Guarded.h"
#include "engine/store/MemoryStore.h"

namespace engine {

namespace {
Engine* current = nullptr;
// A long hitch (a debugger stop, a slow disk) must not turn into one giant game step.
constexpr double kMaxScaledStep = 1.0 / 3.0;
}  // namespace

// Engines nest: the newest becomes current and remembers the one before it, so its destructor can
// hand the role back.
Engine::Engine()
    : defaultStore(std::make_unique<MemoryStore>()), defaultPlatform(std::make_unique<RecordingPlatformServices>()) {
    store = defaultStore.get();
    platform = defaultPlatform.get();
    previous = current;
    current = this;
}

// Makes itself current during teardown so handlers that call Engine::Current() reach the engine
// that owns them. Afterwards the previous engine returns if this one was current; otherwise
// whichever was current stays so.
Engine::~Engine() {
    Engine* outer = current;
    current = this;
    // Objects go the way a scene unload takes them, so OnDisable/OnDestroy still run.
    FlushDestroys();
    for (GameObject* root : RootObjects())
        if (!root->destroyed) DestroyNow(root);
    // Services are released after routines and objects, so they still exist while object
    // destructors run.
    routines.Clear();
    objects.clear();
    services.clear();
    current = (outer == this) ? previous : outer;
}

// Precondition: an engine exists. The pointer is dereferenced unchecked, and HasCurrent tells
// whether that holds.
Engine& Engine::Current() { return *current; }
bool Engine::HasCurrent() { return current != nullptr; }
void Engine::MakeCurrent() { current = this; }

// Null goes back to the built-in memory store. Only the pointer is kept, so the caller's store
// must live for as long as it is set here.
void Engine::SetStore(KeyValueStore* s) { store = s ? s : defaultStore.get(); }
void Engine::SetPlatform(PlatformServices* p) { platform = p ? p : defaultPlatform.get(); }

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    auto object = std::make_shared<GameObject>();
    GameObject* raw = object.get();
    raw->name = name;
    raw->creationId = nextCreationId++;
    raw->awaitingWake = building();
    Register(object);
    raw->AddComponent<Transform>();
    if (parent) raw->transformComponent->SetParent(parent, false);
    if (raw->awaitingWake) builtObjects.push_back(raw);
    return raw;
}

void Engine::Register(std::shared_ptr<GameObject> object) { objects.push_back(std::move(object)); }

// Appending gives every phase its creation order. The id comes from the same counter as object
// ids, so the two kinds can be ordered against each other.
void Engine::RegisterBehaviour(Behaviour* behaviour) {
    behaviour->creationId = nextCreationId++;
    behaviours.push_back(behaviour);
}

// Works component by component: the first behaviour gets both Awake and OnEnable before the second
// gets Awake. A disabled behaviour still receives Awake, but not OnEnable.
void Engine::WakeObject(GameObject* object) {
    // Copy: a notification may add components to its own object.
    auto comps = object->components;
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->destroyed) continue;
        if (object->destroyed || !object->activeInHierarchy()) return;
        if (!b->awoken) {
            // Set before the call, so a nested wake triggered from inside Awake cannot send it
            // twice.
            b->awoken = true;
            Guarded(b, "Awake", [b] { b->Awake(); });
        }
        // Everything is checked again because Awake may have disabled the behaviour, deactivated
        // its object or destroyed it.
        if (b->isEnabled && !b->enableSent && !b->destroyed && object->activeInHierarchy()) {
            b->enableSent = true;
            Guarded(b, "OnEnable", [b] { b->OnEnable(); });
        }
    }
}

// Only queues the object, which stays active until the next FlushDestroys. Null, already destroyed
// and already queued objects are ignored, so repeated calls queue it once.
void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyed || object->pendingDestroy) return;
    object->pendingDestroy = true;
    pendingDestroys.push_back(object);
}

void Engine::DestroyImmediate(GameObject* object) {
    if (!object || object->destroyed) return;
    DestroyNow(object);
}

void Engine::FlushDestroys() {
    // A destroyed object's OnDestroy may destroy others; keep going until none are left.
    while (!pendingDestroys.empty()) {
        // The queue is emptied before any handler runs, so destroys requested by OnDestroy collect
        // in a fresh list for the next round of the loop.
        auto batch = std::move(pendingDestroys);
        pendingDestroys.clear();
        for (GameObject* object : batch)
            if (!object->destroyed) DestroyNow(object);
    }
    behaviours.erase(std::remove(behaviours.begin(), behaviours.end(), nullptr), behaviours.end());
}

void Engine::DestroyNow(GameObject* object) {
    // The whole subtree goes: first it stops being active, then each part hears OnDestroy.
    std::vector<GameObject*> subtree;
    // An explicit stack lists parents before their children and later siblings first: A with
    // children B and C gives A, C, B. OnDestroy follows that order.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        subtree.push_back(go);
        for (Transform* child : go->transformComponent->children) stack.push_back(child->gameObject());
    }
    // An object still waiting for its build to end has had no OnEnable, so it is not deactivated.
    if (object->activeInHierarchy() && !object->awaitingWake) object->Deactivate();
    for (GameObject* go : subtree) {
        go->destroyed = true;
        for (auto& c : go->components) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            routines.StopAll(b);
            if (b->awoken) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
            // Nulled rather than erased: Step or ForEachAwake may be walking this list by index,
            // and shifting the entries would make it skip behaviours.
            for (auto& entry : behaviours)
                if (entry == b) entry = nullptr;
        }
        for (auto& c : go->components) c->destroyed = true;
    }
    // Only the top of the subtree needs unlinking from its parent, since the parents of all the
    // other parts go with it.
    if (Transform* parent = object->transformComponent->parentTransform) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object->transformComponent), siblings.end());
        object->transformComponent->parentTransform = nullptr;
    }
    // Both lists hold raw pointers and read the flag through them, so they must be filtered while
    // the objects list still owns the memory.
    std::erase_if(builtObjects, [](GameObject* go) { return go->destroyed; });
    std::erase_if(pendingDestroys, [](GameObject* go) { return go->destroyed; });
    // Release last, children before parents; raw pointers to them are dead from here on.
    std::erase_if(objects, [](const std::shared_ptr<GameObject>& go) { return go->destroyed; });
}

std::vector<GameObject*> Engine::Objects() const {
    std::vector<GameObject*> all;
    all.reserve(objects.size());
    for (auto& o : objects)
        if (!o->destroyed) all.push_back(o.get());
    return all;
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects)
        if (!o->destroyed && !o->transformComponent->parent()) roots.push_back(o.get());
    return roots;
}

GameObject* Engine::FindByPath(const std::string& pathSuffix, bool activeOnly) const {
    for (auto& o : objects) {
        if (o->destroyed || (activeOnly && !o->activeInHierarchy())) continue;
        // A suffix without a slash can only match an object's own name, so other objects are
        // skipped without building their path.
        if (o->name != pathSuffix && pathSuffix.find('/') == std::string::npos) continue;
        std::string path = o->Path();
        if (path == pathSuffix) return o.get();
        // The character before the match must be a slash: "Panel/Button" finds
        // "Canvas/Panel/Button" but not "Canvas/BigPanel/Button". The first match in registration
        // order wins.
        if (path.size() > pathSuffix.size() && path.ends_with(pathSuffix) &&
            path[path.size() - pathSuffix.size() - 1] == '/')
            return o.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Builds and scenes

void Engine::BeginBuild() { ++buildDepth; }

// Inner builds only lower the depth, and an unmatched call does nothing. The outermost one wakes
// the objects.
void Engine::EndBuild() {
    if (buildDepth == 0) return;
    if (--buildDepth > 0) return;
    // Held shared: a notification may destroy or deactivate a later object of the build.
    std::vector<std::shared_ptr<Object>> built;
    for (GameObject* go : builtObjects) built.push_back(go->SharedFromThis());
    builtObjects.clear();
    // Cleared for all objects before the first one wakes, so a handler that destroys a later
    // object of the build gets the normal deactivation path.
    for (auto& o : built) static_cast<GameObject*>(o.get())->awaitingWake = false;
    for (auto& o : built) {
        auto* go = static_cast<GameObject*>(o.get());
        if (!go->destroyed && go->activeInHierarchy()) WakeObject(go);
    }
}

// Only records the index; Step loads it after the frame's destroys. A second valid request before
// then replaces the first.
void Engine::RequestSceneLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.buildList.size())) {
        log.Write(LogType::Error, "Scene with build index " + std::to_string(buildIndex) +
                                      " couldn't be loaded because it is not in the build list");
        return;
    }
    scenes.pendingIndex = buildIndex;
}

void Engine::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.buildList.size())) {
        log.Write(LogType::Error, "Scene with build index " + std::to_string(buildIndex) +
                                      " couldn't be loaded because it is not in the build list");
        return;
    }
    const std::string name = scenes.buildList[buildIndex];
    SceneSystem::Builder builder;
    // There is no early exit, so the last builder registered under the name wins. The checks up to
    // here precede any teardown, so a failed load leaves the current scene intact.
    for (auto& [n, b] : scenes.builders)
        if (n == name) builder = b;
    if (!builder) {
        log.Write(LogType::Error, "Scene '" + name + "' is in the build list but has no builder");
        return;
    }
    // Cleared before the builder runs, so that a load requested during the build is kept for a
    // later frame.
    scenes.pendingIndex.reset();
    scenes.heldLoad.clear();
    FlushDestroys();
    for (GameObject* root : RootObjects())
        if (!root->surviveLoads && !root->destroyed) DestroyNow(root);
    behaviours.erase(std::remove(behaviours.begin(), behaviours.end(), nullptr), behaviours.end());
    scenes.activeScene = Scene{name, buildIndex};
    scenes.loadedHistory.push_back(name);
    // The old scene is gone: whatever listens frees what only it used before the next builds.
    for (auto& l : std::vector<std::function<void()>>(scenes.sceneUnloadedListeners)) l();
    BeginBuild();
    builder();
    EndBuild();
    // An object the new scene destroyed while waking (a second copy of a surviving object, say)
    // goes before the scene's first frame, so it never starts.
    FlushDestroys();
    // Copied so that a listener may add or remove listeners while the calls are being made.
    auto listeners = scenes.sceneLoadedListeners;
    for (auto& l : listeners) l(scenes.activeScene);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Step(double dtSeconds) {
    if (dtSeconds < 0.0) dtSeconds = 0.0;
    frameRunning = true;
    time.frameCount++;
    time.unscaledDeltaTime = static_cast<float>(dtSeconds);
    time.unscaledTime += dtSeconds;
    // The cap applies before the time scale: a 2 s hitch at scale 0.5 advances scaled time by
    // about 0.167 s, while unscaled time takes the full 2 s. A held scene advances by 0.
    double scaled = sceneHeld ? 0.0 : std::min(dtSeconds, kMaxScaledStep) * time.timeScale;
    time.deltaTime = static_cast<float>(scaled);
    time.time += scaled;

    input.BeginFrame();
    RunHooks(HookStage::Input);

    // Start: behaviours that became active and enabled since the last frame. The size is
    // taken first so ones made during this phase start next frame.
    size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours[i];
        // A behaviour that fails a condition here is not lost; it gets Start in the first later
        // frame where all of them hold.
        if (b && b->awoken && !b->started && b->isActiveAndEnabled() && Runs(b)) {
            b->started = true;
            Guarded(b, "Start", [b] { b->Start(); });
        }
    }
    // The new count can include behaviours made during the Start phase, but the started check
    // keeps them out of Update.
    count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started && b->isActiveAndEnabled() && Runs(b)) Guarded(b, "Update", [b] { b->Update(); });
    }
    // Routines without an owner resume even while the scene is held; owned ones follow the same
    // rule as Update.
    routines.ResumeDue(time.time, time.unscaledTime, time.frameCount,
                       [this](const Behaviour* owner) { return !owner || Runs(owner); });
    count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started && b->isActiveAndEnabled() && Runs(b)) Guarded(b, "LateUpdate", [b] { b->LateUpdate(); });
    }
    RunHooks(HookStage::Late);

    frameRunning = false;
    // Objects queued by Destroy during the frame therefore still take part in LateUpdate and the
    // Late hooks.
    FlushDestroys();
    // One load per frame; a load asked for while building the new scene runs at the end of
    // the next frame, as the new scene's objects then have had their first frame.
    if (scenes.pendingIndex) {
        // When readyToLoad refuses, pendingIndex stays set, so the question is asked again each
        // frame, and heldLoad names the waiting scene.
        const auto index = static_cast<size_t>(*scenes.pendingIndex);
        if (index >= scenes.buildList.size() || !scenes.readyToLoad || scenes.readyToLoad(scenes.buildList[index]))
            LoadSceneNow(*scenes.pendingIndex);
        else
            scenes.heldLoad = scenes.buildList[index];
    }
    RunHooks(HookStage::Render);
}

// While the scene is held, only behaviours whose topmost parent survives loads keep running. The
// flag is read on that root, so one set on a child alone has no effect.
bool Engine::Runs(const Behaviour* behaviour) const {
    if (!sceneHeld) return true;
    const GameObject* go = behaviour->gameObject();
    if (!go) return true;
    while (const Transform* parent = go->transform()->parent()) go = parent->gameObject();
    return go->survivesLoads();
}

void Engine::RunHooks(HookStage stage) {
    // Copied first so hooks can add or remove hooks. One removed by an earlier hook of the same
    // stage still runs this time, and one added waits for the stage's next run.
    std::vector<std::function<void()>> due;
    for (auto& h : hooks)
        if (h.stage == stage) due.push_back(h.fn);
    for (auto& fn : due) fn();
}

int Engine::AddFrameHook(HookStage stage, std::function<void()> hook) {
    // Low-memory listeners draw from the same counter, so an id never names both a hook and a
    // listener.
    int id = nextHookId++;
    hooks.push_back({id, stage, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    std::erase_if(hooks, [id](const Hook& h) { return h.id == id; });
}

// ---------------------------------------------------------------------------------------------
// Application notifications

namespace {
// By index over the live list: a handler may destroy objects (entries turn null, never move).
template <class F>
void ForEachAwake(const std::vector<Behaviour*>& list, F&& f) {
    // Behaviours added by a handler lie beyond this count and miss the current notification.
    // Having woken is enough; Start need not have run.
    size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i)
        if (Behaviour* b = list[i]; b && b->hasAwoken() && b->isActiveAndEnabled()) f(b);
}
}  // namespace

void Engine::SendFocus(bool hasFocus) {
    ForEachAwake(behaviours, [&](Behaviour* b) {
        Guarded(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(hasFocus); });
    });
}

void Engine::SendPause(bool paused) {
    ForEachAwake(behaviours, [&](Behaviour* b) {
        Guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
    });
}

// Handlers hear of the quit once, however often this is called, and the flag is set after they
// have run.
void Engine::SendQuit() {
    if (!quitSent) {
        quitSent = true;
        ForEachAwake(behaviours, [](Behaviour* b) { Guarded(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); }); });
    }
    quitFlag = true;
}

// Keeps the first reason but logs each one. Sets the quit flag without sending OnApplicationQuit.
void Engine::Stop(const std::string& why) {
    if (stopText.empty()) stopText = why;
    log.Write(LogType::Error, why);
    quitFlag = true;
}

void Engine::SendLowMemory() {
    // Iterates over a copy, so a listener may unregister itself during the call.
    auto copy = lowMemoryListeners;
    for (auto& [id, fn] : copy) fn();
}

int Engine::AddLowMemoryListener(std::function<void()> listener) {
    int id = nextHookId++;
    lowMemoryListeners.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveLowMemoryListener(int id) {
    std::erase_if(lowMemoryListeners, [id](const auto& p) { return p.first == id; });
}

}  // namespace engine
