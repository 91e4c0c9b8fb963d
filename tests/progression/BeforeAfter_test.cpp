// Before and after on the finish screen: the pictures are the drawn frame cut to the grave (taken
// with the interface and the sparkle left out, then put back), the inset grows and shrinks on a tap, "Keep a
// picture" writes a new PNG each time and never over one kept before, and a folder that cannot be
// written, or no picture at all, gives the popup instead of a crash. Also the PNG file itself.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include "engine/app/FrameGrab.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/BeforeAfter.h"
#include "game/state/SaveManager.h"
#include "game/ui/MsgPopup.h"
#include "game/ui/PresentationRecord.h"
#include "publisher/NorvaCore.h"
#include "tests/app/ExampleRun.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct BeforeAfterTest : ::testing::Test {
    Engine engine;
    std::unique_ptr<Backend> backend = MakeHeadlessBackend();  // the picture writer
    BeforeAfter* pictures = nullptr;
    Canvas* canvas = nullptr;
    ParticleSystem* sparkle = nullptr;
    fs::path dir = fs::temp_directory_path() / ("gravecare-before-after-" + std::to_string(::getpid()));

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend->Init(engine, error)) << error;
        fs::remove_all(dir);
        fs::create_directories(dir);
        norva::NorvaCore::SetDataDirectory(dir.string());
        GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        engine.Step(1.0 / 60.0);
        SaveManager::Instance->state.playerLevel = 3;
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->AddComponent<Camera>();
        GameObject* grave = GameObject::Create("graveClean");
        auto mesh = std::make_shared<Mesh>();
        mesh->positions = {{-1, 0, 5}, {1, 0, 5}, {1, 2, 5}, {-1, 2, 5}};
        mesh->RecalculateBounds();
        grave->AddComponent<MeshFilter>()->SetMesh(mesh);
        GameObject* ui = GameObject::Create("Canvas");
        canvas = ui->AddComponent<Canvas>();
        auto* popup = GameObject::Create("MsgPopup")->AddComponent<MsgPopup>();
        popup->msgPopup = GameObject::Create("msgPopup", ui->transform());
        popup->msgText = GameObject::Create("msgText", ui->transform())->AddComponent<Text>();
        pictures = GameObject::Create("BeforeAfter")->AddComponent<BeforeAfter>();
        pictures->dirtyGraveGo = grave;
        pictures->cleanGraveGo = grave;
        pictures->beforeImg = GameObject::Create("beforeImg", ui->transform())->AddComponent<Image>();
        pictures->afterImg = GameObject::Create("afterImg", ui->transform())->AddComponent<Image>();
        pictures->keepBtnGo = GameObject::Create("keepBtnGo", ui->transform());
        sparkle = GameObject::Create("stepCompleteParticles")->AddComponent<ParticleSystem>();
        pictures->effects = {sparkle};
        FrameGrab::Get().drawsFrames = true;
        engine.Step(1.0 / 60.0);
    }
    void TearDown() override {
        norva::NorvaCore::SetDataDirectory("");
        fs::remove_all(dir);
    }
    // The app's turn after a frame: the frame it drew, a picture of plain colour.
    void DeliverFrame() {
        auto frame = std::make_shared<Texture>(1080, 1920, Rgba{90, 140, 200, 255});
        FrameGrab::Get().Deliver(frame);
    }
};

TEST_F(BeforeAfterTest, PicturesAreTheFrameCutToTheGraveWithTheInterfaceLeftOut) {
    ASSERT_TRUE(FrameGrab::Get().pending()) << "the before picture is asked for at the level start";
    EXPECT_FALSE(canvas->enabled());
    EXPECT_EQ(sparkle->startColor.a, 0.0f);
    DeliverFrame();
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(sparkle->startColor.a, 1.0f);
    ASSERT_TRUE(pictures->before());
    const TexelRect at = BeforeAfter::GraveOnScreen(pictures->cleanGraveGo, 1080, 1920);
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(pictures->before()->width, std::min(at.x1, 1080) - std::max(at.x0, 0));
    EXPECT_LT(pictures->before()->width, 1080);
    EXPECT_FALSE(pictures->keepBtnGo->activeSelf()) << "nothing to keep before the level is done";

    pictures->TakeAfter();
    DeliverFrame();
    ASSERT_TRUE(pictures->after());
    EXPECT_TRUE(pictures->afterImg->gameObject()->activeSelf());
    EXPECT_TRUE(pictures->keepBtnGo->activeSelf());
}

// The enlarged picture is a layer over the whole screen: a tap on "Keep a picture" under it
// reaches only the layer, which closes; the next tap keeps the picture. The cross closes it too.
TEST_F(BeforeAfterTest, TheEnlargedPictureTakesEveryTapAndClosesOnOne) {
    DeliverFrame();
    pictures->TakeAfter();
    DeliverFrame();
    int kept = 0;
    auto* keepRect = pictures->keepBtnGo->AddComponent<RectTransform>();
    keepRect->sizeDelta = {340, 120};
    pictures->keepBtnGo->AddComponent<Image>();
    pictures->keepBtnGo->AddComponent<Button>()->onClick.Bind([&kept] { ++kept; });
    GameObject* layerGo = GameObject::Create("PictureCanvas");
    layerGo->AddComponent<Canvas>()->sortingOrder = 20;
    pictures->enlargedGo = GameObject::Create("enlargedGo", layerGo->transform());
    pictures->enlargedGo->AddComponent<RectTransform>()->StretchToParent();
    pictures->enlargedGo->AddComponent<Image>();
    pictures->enlargedGo->AddComponent<Button>()->onClick.Bind(pictures, &BeforeAfter::OnClickCloseEnlarged);
    GameObject* close = GameObject::Create("closeBtn", pictures->enlargedGo->transform());
    close->AddComponent<RectTransform>()->sizeDelta = {120, 120};
    close->AddComponent<Image>();
    close->AddComponent<Button>()->onClick.Bind(pictures, &BeforeAfter::OnClickCloseEnlarged);
    pictures->enlargedImg = GameObject::Create("enlargedImg", pictures->enlargedGo->transform())->AddComponent<Image>();
    pictures->enlargedImg->raycastTarget = false;
    pictures->enlargedGo->SetActive(false);
    engine.Step(1.0 / 60.0);

    const glm::vec2 middle{engine.screen.renderWidth * 0.5f, engine.screen.renderHeight * 0.5f};
    const glm::vec2 keepSpot = middle + glm::vec2(0.0f, engine.screen.renderHeight * 0.25f);
    keepRect->anchoredPosition = {0.0f, -480.0f};  // a quarter of the 1920-high frame below the middle
    close->GetComponent<RectTransform>()->anchoredPosition = {0.0f, 480.0f};
    auto tap = [&](glm::vec2 at) {
        for (int i = 0; i < 40; ++i) engine.Step(1.0 / 60.0);  // well past the moment a new layer ignores presses
        engine.input.PushDown(0, at);
        engine.Step(1.0 / 60.0);
        engine.input.PushUp(0, at);
        engine.Step(1.0 / 60.0);
    };
    pictures->OnClickInset();
    ASSERT_TRUE(pictures->enlargedGo->activeSelf());
    EXPECT_TRUE(pictures->insetGrown());
    EXPECT_EQ(pictures->enlargedImg->sprite, pictures->beforeImg->sprite);
    tap(keepSpot);
    EXPECT_EQ(kept, 0) << "the button under the layer took the tap";
    EXPECT_FALSE(pictures->enlargedGo->activeSelf());
    EXPECT_FALSE(pictures->insetGrown());
    tap(keepSpot);
    EXPECT_EQ(kept, 1);

    pictures->OnClickInset();
    tap(middle - glm::vec2(0.0f, engine.screen.renderHeight * 0.25f));  // the cross
    EXPECT_FALSE(pictures->enlargedGo->activeSelf());
    EXPECT_EQ(kept, 1);
}

TEST_F(BeforeAfterTest, EachKeepWritesANewPictureAndNeverOverOneKeptBefore) {
    DeliverFrame();
    pictures->TakeAfter();
    DeliverFrame();
    fs::create_directories(dir / "pictures");
    std::ofstream(dir / "pictures" / "level-03-1.png") << "kept earlier";
    pictures->OnClickKeepPicture();
    pictures->OnClickKeepPicture();
    EXPECT_TRUE(fs::exists(dir / "pictures" / "level-03-2.png"));
    EXPECT_TRUE(fs::exists(dir / "pictures" / "level-03-3.png"));
    EXPECT_EQ(fs::file_size(dir / "pictures" / "level-03-1.png"), 12u);
    EXPECT_EQ(pictures->lastSaved(), (dir / "pictures" / "level-03-3.png").string());
    const auto& popups = PresentationRecord::Popups();
    ASSERT_GE(popups.size(), 2u);
    EXPECT_EQ(popups.back(), BeforeAfter::kSavedText);
}

TEST_F(BeforeAfterTest, AFolderThatCannotBeMadeOrNoPictureGivesThePopup) {
    DeliverFrame();
    pictures->OnClickKeepPicture();  // the level is not finished: no after picture
    ASSERT_FALSE(PresentationRecord::Popups().empty());
    EXPECT_EQ(PresentationRecord::Popups().back(), BeforeAfter::kFailedText);

    pictures->TakeAfter();
    DeliverFrame();
    std::ofstream(dir / "pictures") << "a file where the folder should be";
    pictures->OnClickKeepPicture();
    EXPECT_EQ(PresentationRecord::Popups().back(), BeforeAfter::kFailedText);
    EXPECT_TRUE(pictures->lastSaved().empty());
}

// Under a file-size limit (a full disk answers the same way) the picture cannot be written whole:
// the player hears it was not kept, and no empty or cut-short file takes the name. Played in a
// child process, so the limit ends with it.
TEST_F(BeforeAfterTest, APictureCutShortIsNotKeptAndLeavesNothingBehind) {
    DeliverFrame();
    pictures->TakeAfter();
    DeliverFrame();
    fs::create_directories(dir / "pictures");
    const auto keepUnderALimit = [this] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 100;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        pictures->OnClickKeepPicture();
        const bool toldFailed =
            !PresentationRecord::Popups().empty() && PresentationRecord::Popups().back() == BeforeAfter::kFailedText;
        const bool nothingLeft = fs::is_empty(dir / "pictures") && pictures->lastSaved().empty();
        std::fprintf(stderr, "told failed %d, nothing left %d\n", toldFailed, nothingLeft);
        std::_Exit(toldFailed && nothingLeft ? 0 : 1);
    };
    EXPECT_EXIT(keepUnderALimit(),
        ::testing::ExitedWithCode(0), "told failed 1, nothing left 1");
}

// Where the written file still has to reach the player (a page offers it as a download or through
// the share sheet), "Picture Kept" waits for that and shows only when it succeeded.
TEST_F(BeforeAfterTest, PictureKeptOnlyOnceTheFileReachedThePlayer) {
    struct HeldOffer : RecordingPlatformServices {
        std::vector<std::pair<std::string, Offered>> pending;
        void OfferFile(const std::string& path, const std::string& type, Offered reached) override {
            EXPECT_EQ(type, "image/png");
            pending.emplace_back(path, std::move(reached));
        }
    } held;
    engine.SetPlatform(&held);
    DeliverFrame();
    pictures->TakeAfter();
    DeliverFrame();
    const size_t before = PresentationRecord::Popups().size();
    pictures->OnClickKeepPicture();
    pictures->OnClickKeepPicture();
    ASSERT_EQ(held.pending.size(), 2u);
    EXPECT_TRUE(fs::exists(held.pending[0].first)) << "offered once written";
    EXPECT_EQ(PresentationRecord::Popups().size(), before) << "nothing said while the player has not got it";

    held.pending[0].second(false, "the player closed the share sheet");
    ASSERT_EQ(PresentationRecord::Popups().size(), before + 1);
    EXPECT_EQ(PresentationRecord::Popups().back(), BeforeAfter::kFailedText);
    // The answer may come after the finish screen has gone.
    GameObject::Destroy(pictures->gameObject());
    engine.Step(1.0 / 60.0);
    held.pending[1].second(true, "");
    EXPECT_EQ(PresentationRecord::Popups().back(), BeforeAfter::kSavedText);
    engine.SetPlatform(nullptr);
}

TEST(PictureWriter, ReadsBackAsWrittenAndNeverReplacesAFile) {
    Engine engine;
    auto backend = MakeHeadlessBackend();
    std::string error;
    ASSERT_TRUE(backend->Init(engine, error)) << error;
    // Runs, gradients, noise with see-through texels and repeated rows.
    Texture picture(200, 90);
    uint32_t noise = 12345;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const uint8_t n = static_cast<uint8_t>(noise >> 24);
            picture.At(x, y) = y < 30   ? Rgba{static_cast<uint8_t>(x), static_cast<uint8_t>(y * 2), static_cast<uint8_t>(x ^ y), 255}
                               : y < 60 ? Rgba{n, static_cast<uint8_t>(n / 2), 40, static_cast<uint8_t>(255 - n)}
                                        : picture.At(x, y - 60);
        }
    const fs::path path = fs::temp_directory_path() / ("gravecare-png-" + std::to_string(::getpid()) + ".png");
    fs::remove(path);
    ASSERT_TRUE(engine.Service<ImageLoader>()->SavePng(picture, path.string(), error)) << error;
    TexturePtr back = engine.Service<ImageLoader>()->Load(path.string());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 200);
    ASSERT_EQ(back->height, 90);
    EXPECT_TRUE(std::equal(picture.data(), picture.data() + 200 * 90, back->data()));

    const auto size = fs::file_size(path);
    EXPECT_FALSE(engine.Service<ImageLoader>()->SavePng(Texture(4, 4), path.string(), error));
    EXPECT_EQ(fs::file_size(path), size);
    EXPECT_FALSE(engine.Service<ImageLoader>()->SavePng(picture, (fs::temp_directory_path() / "no-such-folder-gc" / "x.png").string(), error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    fs::remove(path);
    // A picture with no pixels is refused as empty before anything is encoded or written.
    for (const Texture& empty : {Texture(0, 0), Texture(0, 90), Texture(200, 0)}) {
        SCOPED_TRACE(std::to_string(empty.width) + "x" + std::to_string(empty.height));
        error.clear();
        EXPECT_FALSE(engine.Service<ImageLoader>()->SavePng(empty, path.string(), error));
        EXPECT_EQ(error, "the picture is empty");
        EXPECT_FALSE(fs::exists(path));
    }
}

}  // namespace

// The aids as a player meets them on the first level, through the scene's own buttons.
TEST(PlayerAidsExample, AutoCleanFinishesTheLevelAndKeepAPictureSavesIt) {
    std::string failure;
    const auto report = RunExample("scripts/examples/player-aids.txt", "player-aids", &failure);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(report["record"]["karmaPts"], 100) << "the level was finished";
    const auto& popups = report["popups"];
    EXPECT_NE(std::find(popups.begin(), popups.end(), BeforeAfter::kSavedText), popups.end());
    const fs::path kept = fs::temp_directory_path() / ("gravecare-example-player-aids-" + std::to_string(::getpid())) /
                          "pictures" / "level-01-1.png";
    EXPECT_TRUE(fs::exists(kept)) << kept;
}
