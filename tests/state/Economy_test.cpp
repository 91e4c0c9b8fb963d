// The season's economy from the catalogues: what a player has earned by each of thirty levels,
// with and without videos, beside what unlocks and what it costs. content/README.md shows this
// table; when a catalogue changes the test fails and prints the new one (GC_WRITE_ECONOMY=1
// writes it into the README). Also what the table promises: something new every level or two,
// and a purchase every few levels for a player who watches no video.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "engine/scene/SceneManager.h"
#include "game/progression/LevelController.h"
#include "game/progression/MiniGame.h"
#include "game/state/Catalogs.h"

namespace {

constexpr int kSeason = 30;
// The finish panel's arrow sweeps evenly from 34 to 146 degrees and back; a press at a random
// moment stops it anywhere on that arc with equal chance.
constexpr float kSwingFrom = 34.0f;
constexpr float kSwingTo = 146.0f;
const char* const kBegin = "<!-- economy table: made by tests/state/Economy_test.cpp -->";
const char* const kEnd = "<!-- end of economy table -->";

struct Item {
    std::string label;
    int level = 0;
    int price = 0;
};

std::shared_ptr<Catalogs> GameCatalogs() {
    std::vector<std::string> errors;
    engine::SceneSystem scenes;
    EXPECT_EQ(scenes.LoadBuildList(GC_CONTENT_DIR "/build.json"), "");
    auto c = Catalogs::Load(GC_CONTENT_DIR, scenes.buildList, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return c;
}

// Every entry a player can come to own, in unlock order (entry 0 of each list is owned from the start).
std::vector<Item> Purchasable(const Catalogs& c) {
    std::vector<Item> items;
    auto tools = [&](const auto& list) {
        for (size_t i = 1; i < list.size(); ++i) items.push_back({list[i].name, list[i].levelUnlockAt, list[i].karmaPtsReq});
    };
    tools(c.scrape.scrapeData);
    tools(c.brush.brushData);
    tools(c.water.waterData);
    for (size_t i = 1; i < c.flowers.flowersData.size(); ++i)
        items.push_back({"flower " + std::to_string(i), c.flowers.flowersData[i].levelUnlockAt, c.flowers.flowersData[i].karmaPtsReq});
    for (size_t i = 1; i < c.candles.candlesData.size(); ++i)
        items.push_back({"candle " + std::to_string(i), c.candles.candlesData[i].levelUnlockAt, c.candles.candlesData[i].karmaPtsReq});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.level < b.level; });
    return items;
}

// The multiplier's expected value: the arrow read frame by frame over a whole swing, as the
// finish panel reads it (past the last band the value of the frame before holds).
double ExpectedMultiplier() {
    constexpr int kSteps = 100000;
    int multiplier = 2;
    double sum = 0.0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps;
            const double along = t < 0.5 ? 2.0 * t : 2.0 - 2.0 * t;
            multiplier = LevelController::MultiplierForAngle(static_cast<float>(kSwingFrom + along * (kSwingTo - kSwingFrom)), multiplier);
            if (pass == 1) sum += multiplier;
        }
    return sum / kSteps;
}

struct Row {
    int level = 0;
    std::vector<const Item*> fresh;
    int withoutVideos = 0;
    int withVideos = 0;
    int unlockedPrices = 0;
    std::vector<const Item*> bought;  // by a player with no videos who buys the cheapest he can
};

std::vector<Row> Season(const std::vector<Item>& items, double multiplierKarma) {
    std::vector<Row> rows;
    double withVideos = 0.0;
    int withoutVideos = 0, unlocked = 0, balance = 0;
    std::vector<bool> owned(items.size(), false);
    for (int n = 1; n <= kSeason; ++n) {
        Row row;
        row.level = n;
        int earned = LevelController::kLevelKarma;
        withVideos += LevelController::kLevelKarma + multiplierKarma;
        // The full bonus bar after an even level opens a special grave for a video.
        if (n % 2 == 0) withVideos += LevelController::kLevelKarma + multiplierKarma;
        // The quiz after an odd level from the third on (a wrong answer is tried again by video).
        if (n >= 3 && n % 2 == 1) {
            earned += MiniGame::kRightKarma;
            withVideos += MiniGame::kRightKarma;
        }
        withoutVideos += earned;
        balance += earned;
        for (const Item& item : items)
            if (item.level == n) {
                row.fresh.push_back(&item);
                unlocked += item.price;
            }
        for (bool more = true; more;) {
            more = false;
            size_t cheapest = items.size();
            for (size_t i = 0; i < items.size(); ++i)
                if (!owned[i] && items[i].level <= n && (cheapest == items.size() || items[i].price < items[cheapest].price))
                    cheapest = i;
            if (cheapest < items.size() && items[cheapest].price <= balance) {
                owned[cheapest] = true;
                balance -= items[cheapest].price;
                row.bought.push_back(&items[cheapest]);
                more = true;
            }
        }
        row.withoutVideos = withoutVideos;
        row.withVideos = static_cast<int>(std::lround(withVideos));
        row.unlockedPrices = unlocked;
        rows.push_back(row);
    }
    return rows;
}

std::string Names(const std::vector<const Item*>& items, bool prices) {
    std::string out;
    for (const Item* item : items) {
        if (!out.empty()) out += ", ";
        out += item->label;
        if (prices) out += " (" + std::to_string(item->price) + ")";
    }
    return out.empty() ? "-" : out;
}

std::string Table(const std::vector<Row>& rows, const std::vector<Item>& items, double multiplier) {
    std::ostringstream t;
    int total = 0;
    for (const Item& item : items) total += item.price;
    t << kBegin << "\n\n";
    t << "The multiplier's expected value is " << std::lround(multiplier * 100) / 100.0 << " (" << std::lround(multiplier * 100)
      << " karma a grave for its video).\n\n";
    t << "| Level | New at this level (price) | Karma by then, no videos | Karma by then, with videos "
         "| Price of all unlocked so far | Bought, no videos, cheapest first |\n";
    t << "|---|---|---|---|---|---|\n";
    for (const Row& r : rows)
        t << "| " << r.level << " | " << Names(r.fresh, true) << " | " << r.withoutVideos << " | " << r.withVideos << " | "
          << r.unlockedPrices << " | " << Names(r.bought, false) << " |\n";
    t << "\n" << items.size() << " items to buy, " << total << " karma in all.\n\n" << kEnd;
    return t.str();
}

std::string ReadmeTable(std::string& whole) {
    std::ifstream in(GC_CONTENT_DIR "/README.md");
    std::stringstream text;
    text << in.rdbuf();
    whole = text.str();
    const size_t from = whole.find(kBegin);
    const size_t to = whole.find(kEnd);
    if (from == std::string::npos || to == std::string::npos || to < from) return "";
    return whole.substr(from, to + std::string(kEnd).size() - from);
}

}  // namespace

TEST(Economy, TheReadmeTableIsTheCataloguesOwn) {
    auto c = GameCatalogs();
    const std::vector<Item> items = Purchasable(*c);
    const double multiplier = ExpectedMultiplier();
    const std::string table = Table(Season(items, multiplier * 100.0), items, multiplier);
    std::string whole;
    const std::string shown = ReadmeTable(whole);
    if (shown != table && std::getenv("GC_WRITE_ECONOMY") && !shown.empty()) {
        whole.replace(whole.find(kBegin), shown.size(), table);
        std::ofstream(GC_CONTENT_DIR "/README.md") << whole;
        return;
    }
    EXPECT_EQ(shown, table) << "content/README.md's economy table differs from the catalogues; it should read:\n"
                            << table << "\n(GC_WRITE_ECONOMY=1 writes it)";
}

TEST(Economy, SomethingNewEveryLevelOrTwoAndAPurchaseEveryFewLevels) {
    auto c = GameCatalogs();
    const std::vector<Item> items = Purchasable(*c);
    const std::vector<Row> rows = Season(items, ExpectedMultiplier() * 100.0);
    int lastNew = 2, lastBought = 2;  // the special items are announced at level 2
    for (const Row& r : rows) {
        if (!r.fresh.empty()) lastNew = r.level;
        if (!r.bought.empty()) lastBought = r.level;
        // The last levels of the season may have shown everything already.
        if (r.level <= 28) {
            EXPECT_LE(r.level - lastNew, 1) << "nothing new at levels " << lastNew + 1 << " to " << r.level;
        }
        EXPECT_LE(r.level - lastBought, 3) << "no purchase without videos from level " << lastBought + 1 << " to " << r.level;
    }
    for (const Item& item : items) {
        EXPECT_GE(item.level, 1) << item.label << " unlocks on a level a player meets";
    }
}

// A dearer tool reaches at least as far as a cheaper one of its kind, and the video tools, which
// finish the step by themselves, as far as any.
TEST(Economy, DearerToolsReachFurther) {
    auto c = GameCatalogs();
    auto check = [](const char* kind, const auto& owned, const ToolReach& reach) {
        std::vector<std::pair<int, float>> byPrice;
        for (size_t i = 0; i < owned.size(); ++i) byPrice.push_back({owned[i].karmaPtsReq, reach.Owned(static_cast<int>(i))});
        std::sort(byPrice.begin(), byPrice.end());
        for (size_t i = 1; i < byPrice.size(); ++i)
            EXPECT_GE(byPrice[i].second, byPrice[i - 1].second) << kind << " at " << byPrice[i].first << " karma";
        for (float v : reach.video) {
            EXPECT_GE(v, byPrice.back().second) << kind << " video tool";
        }
    };
    check("scraper", c->scrape.scrapeData, c->scrape.reach);
    check("brush", c->brush.brushData, c->brush.reach);
    check("hose", c->water.waterData, c->water.reach);
}
