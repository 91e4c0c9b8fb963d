// The store object: first start, the start-up work, the debug deletion, a second copy in a later
// scene, a stored text that cannot be read, and a store that cannot be read or written at all.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "game/state/SaveHelper.h"
#include "game/state/SaveManager.h"
#include "game/ui/MsgPopup.h"
#include "game/ui/PresentationRecord.h"
#include "publisher/NorvaAnalyticsService.h"
#include <set>

using namespace engine;

namespace {

// One run of the game on a given store: a first scene with the store object, then a level scene
// that brings a second copy along.
struct GameRun {
    // Points at the store handed to the constructor without owning it, so each test declares its
    // store before the run and the engine is destroyed first.
    Engine engine;
    // The order matters: loading scene 0 creates the SaveManager, which reads the store and may
    // write to it before any frame has run. The store, the screen size and the build list
    // therefore have to be in place before that last call.
    explicit GameRun(KeyValueStore& store) {
        engine.SetStore(&store);
        engine.screen.SetDeviceSize(1080, 1920);
        // The position in this list is the number LoadSceneNow takes: 0 is Boot, 1 is Level.
        engine.scenes.SetBuildList({"Boot", "Level"});
        engine.scenes.Register("Boot", [] { GameObject::Create("SaveManager")->AddComponent<SaveManager>(); });
        engine.scenes.Register("Level", [] {
            GameObject::Create("SaveManager")->AddComponent<SaveManager>();
            // Only Level has a popup, wired by hand. The failed-save test relies on Boot having
            // none, so that a message must wait for the scene change.
            auto* popup = GameObject::Create("MsgPopup")->AddComponent<MsgPopup>();
            popup->msgPopup = GameObject::Create("msgPopup", popup->transform());
            popup->msgText = GameObject::Create("msgText", popup->msgPopup->transform())->AddComponent<Text>();
        });
        engine.LoadSceneNow(0);
    }
    // Each step is a sixtieth of a second of game time, so Frames(60) is one second whatever the
    // real time taken.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    // Adds one for each matching call, as the comparison counts as 0 or 1. The list is reached
    // without an engine, and the first-start test expects 0 in a second run after 1 in the first,
    // so it relies on the list not carrying over.
    int LevelUps() const {
        int n = 0;
        for (auto& call : norva::NorvaAnalyticsService::Calls()) n += call.call == "LevelUp";
        return n;
    }
};

// A store on memory whose reads or writes can be made to fail, as a locked or damaged disk would.
struct FlakyStore final : KeyValueStore {
    // Tests read and plant texts here directly, which passes by both the failure switches and the
    // write count.
    MemoryStore inner;
    bool failReads = false;
    std::set<std::string> failReadsOf;  // keys on a damaged page
    bool failWrites = false;
    StoreWriteError::Kind failKind = StoreWriteError::Kind::Other;
    // Counts attempts, deletions and failed writes included, so an unchanged count proves that
    // nothing was even tried.
    int writes = 0;
    // A failure is reported before the inner store is asked, so a failing key gives Failed whether
    // or not it holds a text. The error text is what the tests later look for in the engine's stop
    // reason.
    StoreRead Read(const std::string& key) const override {
        if (failReads || failReadsOf.count(key)) return {StoreRead::Status::Failed, {}, "disk I/O error"};
        return inner.Read(key);
    }
    bool SetString(const std::string& key, const std::string& value) override {
        ++writes;
        // The && stops at a failing write, so the inner store keeps its former text.
        return !failWrites && inner.SetString(key, value);
    }
    // Worked out from the switch and not from the last write: once failWrites is off this reports
    // no error, even before another write has been made.
    StoreWriteError LastWriteError() const override {
        if (!failWrites) return {};
        return {failKind, "database or disk is full"};
    }
    bool DeleteKey(const std::string& key) override {
        ++writes;
        return !failWrites && inner.DeleteKey(key);
    }
    // Listing keys ignores failReads and failReadsOf; only Read obeys them.
    StoreKeys ListKeys() const override { return inner.ListKeys(); }
};

}  // namespace

TEST(SaveManager, FirstStartSavesDefaultsAndReportsOneLevelUp) {
    MemoryStore store;
    {
        GameRun run(store);
        ASSERT_TRUE(store.HasKey("system")) << "a default record is saved as soon as the store object exists";
        // No frame has run yet, so the stored record still equals a fresh SaveState. The first
        // frame then turns firstTime off both in memory and in the store.
        EXPECT_EQ(*SaveHelper::Deserialize(*store.GetString("system")), SaveState{});
        run.Frames(1);
        EXPECT_FALSE(SaveManager::Instance->state.firstTime);
        EXPECT_FALSE(SaveHelper::Deserialize(*store.GetString("system"))->firstTime);
        // Further frames show that the event is sent once and not on every update.
        run.Frames(5);
        EXPECT_EQ(run.LevelUps(), 1);
        auto& call = norva::NorvaAnalyticsService::Calls()[0];
        EXPECT_EQ(call.id, 1);
        EXPECT_FALSE(call.params.has_value());
    }
    EXPECT_EQ(SaveManager::Instance, nullptr) << "the instance ends with its engine";
    // The same store now holds a record with firstTime off, which is what keeps this second start
    // from reporting again.
    GameRun later(store);
    later.Frames(2);
    EXPECT_EQ(later.LevelUps(), 0) << "a later start logs nothing";
}

TEST(SaveManager, StartUpLowersResolutionAndTracksOneFinger) {
    MemoryStore store;
    GameRun run(store);
    run.Frames(1);
    // w and h keep the device's own size, while the render size drops to 600 by 1066: 1080 / 1.8
    // is exactly 600, and 1920 / 1.8 is 1066.67.
    EXPECT_EQ(SaveManager::Instance->w, 1080);
    EXPECT_EQ(SaveManager::Instance->h, 1920);
    EXPECT_EQ(run.engine.screen.renderWidth, 600);
    EXPECT_EQ(run.engine.screen.renderHeight, 1066);  // 1920 / 1.8 truncated
    EXPECT_EQ(run.engine.screen.refreshRate, 30);
    EXPECT_FALSE(Input::multiTouchEnabled());
    // Both fingers go down before the same frame, after the first frame has already turned
    // multi-touch off.
    run.engine.input.PushDown(0, {10, 10});
    run.engine.input.PushDown(1, {200, 200});
    run.Frames(1);
    EXPECT_EQ(Input::touchCount(), 1) << "a second finger is ignored";
}

TEST(SaveManager, KeyDDeletesStoredTextButKeepsTheLiveRecord) {
    MemoryStore store;
    GameRun run(store);
    run.Frames(1);
    SaveManager::Instance->state.karmaPts = 250;
    // Puts 250 in the store first, so that the key has a record to delete.
    SaveManager::Instance->UpdateState();
    run.engine.input.PushKey("d");
    run.Frames(1);
    EXPECT_FALSE(store.HasKey("system"));
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 250);
    // 251 can only come from the live 250 plus 1. Had the deletion reset the record, or had the
    // save reloaded it from the store, the points would not add up to this.
    SaveManager::Instance->state.karmaPts += 1;
    SaveManager::Instance->UpdateState();
    EXPECT_EQ(SaveHelper::Deserialize(*store.GetString("system"))->karmaPts, 251) << "the next change saves it all";
}

TEST(SaveManager, SecondCopyInALaterSceneLeavesTheFirstInPlace) {
    MemoryStore store;
    GameRun run(store);
    run.Frames(1);
    SaveManager* first = SaveManager::Instance;
    first->state.karmaPts = 70;  // changed but not saved: the second copy must not reload over it
    run.engine.LoadSceneNow(1);
    run.Frames(2);
    EXPECT_EQ(SaveManager::Instance, first);
    EXPECT_EQ(first->state.karmaPts, 70);
    int copies = 0;
    for (GameObject* go : run.engine.Objects()) copies += go->GetComponent<SaveManager>() != nullptr;
    EXPECT_EQ(copies, 1);
    // The one change counted is the first copy's own, made at start-up in Boot.
    EXPECT_EQ(run.engine.screen.resolutionChanges, 1) << "the second copy does no start-up work";
}

TEST(SaveManager, UnreadableStoredTextIsKeptAndTheGameStartsFresh) {
    MemoryStore store;
    store.values["system"] = "<SaveState><karmaPts>lots</karmaPts></SaveState>";
    // With the first set-aside key taken, the newly damaged text has to go under the next one,
    // system.unreadable.2, and leave the earlier text alone.
    store.values["system.unreadable"] = "an earlier damaged text";
    GameRun run(store);
    // Checked without running a frame: setting the text aside and starting fresh both happen while
    // the first scene loads.
    EXPECT_EQ(SaveManager::Instance->state, SaveState{});
    EXPECT_EQ(store.values["system.unreadable"], "an earlier damaged text");
    EXPECT_EQ(store.values["system.unreadable.2"], "<SaveState><karmaPts>lots</karmaPts></SaveState>");
    ASSERT_TRUE(SaveHelper::Deserialize(store.values["system"]).has_value()) << "a readable record replaces it";
    bool errorLogged = false;
    for (auto& line : run.engine.log.lines)
        errorLogged |= line.type == LogType::Error && line.message.find("system.unreadable.2") != std::string::npos;
    EXPECT_TRUE(errorLogged);
}

TEST(SaveManager, AStoreThatCannotBeReadIsNeverWrittenAndTheGameStops) {
    SaveState progress;
    // Values unlike the defaults, so a default record saved over them would show.
    progress.karmaPts = 4321;
    progress.playerLevel = 9;
    const std::string stored = SaveHelper::Serialize(progress);

    {  // at start-up: no default record is saved over the real one
        FlakyStore store;
        store.inner.values["system"] = stored;
        store.failReads = true;
        GameRun run(store);
        run.Frames(3);
        // The debug deletion is a write as well, so it must be held back along with the default
        // record.
        run.engine.input.PushKey("d");
        run.Frames(1);
        EXPECT_EQ(store.writes, 0) << "nothing written, nothing deleted";
        EXPECT_EQ(store.inner.values.at("system"), stored);
        EXPECT_TRUE(run.engine.quitRequested());
        EXPECT_NE(run.engine.stopReason().find("disk I/O error"), std::string::npos) << run.engine.stopReason();
    }
    {  // in the middle of a game: the save lands, the read-back fails, and nothing more is written
        FlakyStore store;
        store.inner.values["system"] = stored;
        GameRun run(store);
        run.Frames(1);
        ASSERT_EQ(SaveManager::Instance->state.karmaPts, 4321);
        SaveManager::Instance->state.karmaPts += 100;
        // Reads fail only from here on, so start-up has loaded the real 4321 points and the save
        // of 4421 is the first to meet the fault.
        store.failReads = true;
        SaveManager::Instance->UpdateState();
        const std::string afterChange = store.inner.values.at("system");
        EXPECT_EQ(SaveHelper::Deserialize(afterChange)->karmaPts, 4421);
        // A blank record stands in for the worst thing that could be saved now. Save must leave
        // the 4421 in the store, because a failed read has already ended writing for this run.
        SaveManager::Instance->state = SaveState{};
        SaveManager::Instance->Save();
        EXPECT_EQ(store.inner.values.at("system"), afterChange);
        EXPECT_TRUE(run.engine.quitRequested());
    }
    {  // an unreadable text that cannot be set aside is not overwritten either
        FlakyStore store;
        store.inner.values["system"] = "<SaveState><karmaPts>lots";
        // Reads still work here, so the damaged text is fetched but cannot be parsed. Keeping a
        // copy needs a write, and when that fails the original is the only one left.
        store.failWrites = true;
        GameRun run(store);
        run.Frames(1);
        EXPECT_EQ(store.inner.values.at("system"), "<SaveState><karmaPts>lots");
        EXPECT_TRUE(run.engine.quitRequested());
    }
}

TEST(SaveManager, AKeptUnreadableTextWhoseReadFailsIsNeverWrittenOver) {
    FlakyStore store;
    store.inner.values["system"] = "<SaveState><karmaPts>lots";
    store.inner.values["system.unreadable"] = "the text kept last time";
    // Only the set-aside key fails; system itself can be read and writes would succeed. A failed
    // read must not be taken for a free key, or the text kept there would be replaced.
    store.failReadsOf = {"system.unreadable"};
    GameRun run(store);
    run.Frames(1);
    EXPECT_EQ(store.inner.values.at("system.unreadable"), "the text kept last time");
    EXPECT_EQ(store.inner.values.at("system"), "<SaveState><karmaPts>lots") << "nor the damaged record";
    EXPECT_TRUE(run.engine.quitRequested());
    EXPECT_NE(run.engine.stopReason().find("disk I/O error"), std::string::npos) << run.engine.stopReason();
}

// A store that reads but will not write: the session goes on with its changes in memory, the
// player is told once in the message popup of the first scene that has one, and every change is
// tried again until one lands.
TEST(SaveManager, AFailedSaveIsToldOnceAndTheNextChangeTriesAgain) {
    using Kind = StoreWriteError::Kind;
    const struct {
        Kind kind;
        const char* told;
    } cases[] = {
        {Kind::Full, "Progress not saved yet: the disk is full"},
        {Kind::ReadOnly, "Progress not saved yet: the save folder is read-only"},
        {Kind::Busy, "Progress not saved yet: the game is open elsewhere"},
        {Kind::Other, "Progress not saved yet: the save cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        SaveState progress;
        // A record past its first start leaves the first frame no first-start change to save, so
        // the 50 points below are the change under test.
        progress.firstTime = false;
        progress.karmaPts = 100;
        FlakyStore store;
        store.inner.values["system"] = SaveHelper::Serialize(progress);
        store.failWrites = true;
        store.failKind = c.kind;
        GameRun run(store);
        run.Frames(2);
        SaveManager::Instance->state.karmaPts += 50;
        SaveManager::Instance->UpdateState();
        EXPECT_EQ(SaveManager::Instance->state.karmaPts, 150) << "the change stays for the rest of the session";
        EXPECT_TRUE(PresentationRecord::Popups().empty()) << "the first scene has no popup to tell it in";

        // The message has been held since the failure in Boot and appears once a scene with a
        // popup is running.
        run.engine.LoadSceneNow(1);
        run.Frames(2);
        ASSERT_EQ(PresentationRecord::Popups(), std::vector<std::string>{c.told});
        ASSERT_NE(MsgPopup::instance, nullptr);
        EXPECT_EQ(MsgPopup::instance->msgText->text, c.told);
        EXPECT_TRUE(MsgPopup::instance->msgPopup->activeSelf());
        // Another 90 frames are a second and a half.
        run.Frames(90);
        EXPECT_TRUE(MsgPopup::instance->msgPopup->activeSelf()) << "long enough to be read";

        // A second failed change: memory now holds 200 points while the store still has 100, and
        // no second popup may appear.
        SaveManager::Instance->state.karmaPts += 50;
        SaveManager::Instance->UpdateState();
        run.Frames(2);
        EXPECT_EQ(PresentationRecord::Popups().size(), 1u) << "once a session";
        EXPECT_EQ(SaveHelper::Deserialize(store.inner.values.at("system"))->karmaPts, 100);

        store.failWrites = false;
        // 100 + 50 + 50 + 1 makes 201. Each save writes the whole record, so the first one to land
        // carries the earlier failed changes with it.
        SaveManager::Instance->state.karmaPts += 1;
        SaveManager::Instance->UpdateState();
        EXPECT_EQ(SaveHelper::Deserialize(store.inner.values.at("system"))->karmaPts, 201) << "every change lands";
        SaveManager::Instance->state.karmaPts += 1;
        SaveManager::Instance->UpdateState();
        EXPECT_EQ(SaveHelper::Deserialize(store.inner.values.at("system"))->karmaPts, 202);
        EXPECT_EQ(SaveManager::Instance->state.karmaPts, 202);

        bool logged = false, toldLogged = false;
        // Two things must be logged: the store's own reason, as an error, and the wording shown to
        // the player, at any level.
        for (auto& line : run.engine.log.lines) {
            logged |= line.type == LogType::Error && line.message.find("database or disk is full") != std::string::npos;
            toldLogged |= line.message.find(c.told) != std::string::npos;
        }
        EXPECT_TRUE(logged);
        EXPECT_TRUE(toldLogged);
    }
}

// Another process holds the store's write lock while the player turns music and sound off; the
// lock then goes and the player changes nothing more. The changes still reach the store: when
// the game pauses (a window minimised, a page hidden), when it quits (the window's close, the
// back key) or, failing those, on the slow timer, and the log says so. With nothing owed, none of
// those writes anything.
TEST(SaveManager, ChangesOwedWhileTheStoreIsHeldAreSavedOnPauseQuitOrLater) {
    // Each route is one way for the owed changes to reach the store, and runs against its own
    // folder and engine so that none can profit from another's save.
    const struct {
        const char* name;
        std::function<void(GameRun&)> then;
    } routes[] = {
        {"the window's close", [](GameRun& run) { run.engine.SendQuit(); }},
        {"the back key's quit", [](GameRun&) { Application::Quit(); }},
        {"the page's hide", [](GameRun& run) { run.engine.SendPause(true); }},
        {"the slow timer", [](GameRun& run) { run.Frames(static_cast<int>(SaveManager::kRetrySeconds) * 60); }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        // The process id keeps test processes running side by side out of each other's folder; the
        // removal clears what an aborted run may have left.
        const auto dir = std::filesystem::temp_directory_path() / ("gravecare-owed-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        auto opened = SqliteStore::Open(dir.string(), [](const std::string&) {});
        ASSERT_TRUE(opened.store) << opened.error;
        SqliteStore& store = *opened.store;
        // Reads the store afresh at each call instead of trusting the live record. Both
        // dereferences need a readable record to be there, which start-up has saved.
        const auto stored = [&] { return *SaveHelper::Deserialize(*store.GetString("system")); };
        GameRun run(store);
        // Lets the first-start save land before the lock is taken, so only the two settings are
        // owed.
        run.Frames(2);
        {
            sqlite3* other = nullptr;
            sqlite3_open((dir / "store.db").c_str(), &other);
            // BEGIN IMMEDIATE takes SQLite's write lock but still lets others read. That is needed
            // here: a failed read would stop the game, whereas a refused write only leaves the
            // change owed.
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            SaveManager::Instance->state.musicOn = false;
            SaveManager::Instance->UpdateState();
            // The second change is refused as well, so the route's one late save has to bring both
            // settings.
            SaveManager::Instance->state.soundOn = false;
            SaveManager::Instance->UpdateState();
            // The lock goes before any route runs, and nothing in the game is told that it has.
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        // One second without the lock must not be enough for a retry; otherwise the timer could
        // save the changes and the other routes would prove nothing.
        run.Frames(60);
        ASSERT_TRUE(stored().musicOn) << "owed, and not tried again before its time";
        route.then(run);
        EXPECT_FALSE(stored().musicOn);
        EXPECT_FALSE(stored().soundOn);
        bool told = false;
        for (auto& line : run.engine.log.lines) told |= line.message.find("saved now") != std::string::npos;
        EXPECT_TRUE(told);
        std::filesystem::remove_all(dir);
    }

    FlakyStore store;
    GameRun run(store);
    run.Frames(2);
    // The count is taken after start-up, whose own first-start writes would otherwise be included.
    const int writes = store.writes;
    run.engine.SendPause(true);
    run.engine.SendPause(false);
    // Two full retry periods, so the timer has come due with nothing to save. Pause, resume and
    // quit around it must leave the count alone too.
    run.Frames(static_cast<int>(SaveManager::kRetrySeconds) * 60 * 2);
    run.engine.SendQuit();
    EXPECT_EQ(store.writes, writes) << "nothing owed, nothing written";
}
