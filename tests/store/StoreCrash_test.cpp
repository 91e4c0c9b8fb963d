// The store against kill -9: a process saving the player record in a tight burst is killed at
// random moments, a hundred times. Each time the store still opens and the record reads back whole
// as one of the records that process saved (or the last one of the process before it).
#include <gtest/gtest.h>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include "engine/store/SqliteStore.h"
#include "game/state/SaveHelper.h"

namespace {

constexpr int kKills = 100;
constexpr int kPerRun = 1000000;  // each run's karma values start at run * kPerRun

SaveState Record(int karma) {
    SaveState state;
    state.karmaPts = karma;
    state.playerLevel = karma % 97 + 1;
    state.scrapeUnlocked[karma % 30] = true;
    return state;
}

// The child: saves records with karma first, first + 1, ... until it is killed; after its first
// save it says so on `ready`, so the kill lands in the burst and not while the store opens.
[[noreturn]] void SaveUntilKilled(const std::string& dir, int first, int ready) {
    auto opened = engine::SqliteStore::Open(dir, [](const std::string&) {});
    if (!opened.store) ::_exit(3);
    for (int karma = first;; ++karma) {
        opened.store->SetString("system", SaveHelper::Serialize(Record(karma)));
        if (karma == first && ::write(ready, "s", 1) != 1) ::_exit(4);
    }
}

}  // namespace

TEST(StoreCrash, EveryKillLeavesAWholeRecordThatWasSaved) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("gravecare-kill-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    {
        auto opened = engine::SqliteStore::Open(dir);
        ASSERT_TRUE(opened.store) << opened.error;
        ASSERT_TRUE(opened.store->SetString("system", SaveHelper::Serialize(Record(0))));
    }
    std::mt19937 rng(12);
    int lastKarma = 0;
    int midBurst = 0;
    for (int run = 1; run <= kKills; ++run) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveUntilKilled(dir, run * kPerRun, ready[1]);
        ::close(ready[1]);
        char byte = 0;
        const bool saving = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::usleep(rng() % 3000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(saving && WIFSIGNALED(status)) << "run " << run << ": the saver ended by itself (status " << status << ")";

        auto opened = engine::SqliteStore::Open(dir);
        ASSERT_TRUE(opened.store) << "run " << run << ": " << opened.error;
        engine::StoreRead read = opened.store->Read("system");
        ASSERT_TRUE(read.found()) << "run " << run << ": " << read.error;
        std::string why;
        auto record = SaveHelper::Deserialize(read.text, &why);
        ASSERT_TRUE(record) << "run " << run << ": " << why;
        const int karma = record->karmaPts;
        const bool thisRun = karma >= run * kPerRun && karma < (run + 1) * kPerRun;
        ASSERT_TRUE(thisRun || karma == lastKarma) << "run " << run << ": karma " << karma << " was never saved";
        ASSERT_EQ(read.text, SaveHelper::Serialize(Record(karma))) << "run " << run << ": not the record saved";
        midBurst += thisRun && karma > run * kPerRun;
        lastKarma = karma;
    }
    EXPECT_GT(midBurst, kKills / 2) << "most kills must land after a few saves of the burst";
    std::filesystem::remove_all(dir);
}
