// The quiz: the question of each quiz, the right answer paying once per question, the wrong
// answer's try-again video, and the continue to the next level.
#include <algorithm>
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/MiniGame.h"
#include "game/state/Catalogs.h"
#include "tests/progression/FlowRun.h"

// These tests play the quiz scene as a player would and judge it by what it leaves behind. Open
// writes a record, loads the scene and keeps a pointer to its component. The tests then call the
// click handlers directly and read the karma in the record, the colours of the buttons and the
// lists of sounds, popups, ads and events. The pointer is null until Open has run, and each
// further Open replaces it, so every fixture test opens first.
TEST(QuizQuestions, EachQuizAsksTheNextQuestionComingRoundAgain) {
    // Rows are player level, number of questions and expected index. Level 4 asks question 0 and
    // every second level moves on by one, so 14 gives 5, the last of six, and 16 comes round to 0.
    // With no questions the answer is -1, not an index.
    const int cases[][3] = {{4, 6, 0}, {6, 6, 1}, {8, 6, 2}, {14, 6, 5}, {16, 6, 0}, {4, 0, -1}};
    for (const auto& c : cases) EXPECT_EQ(MiniGame::QuestionFor(c[0], c[1]), c[2]) << "player level " << c[0];
}

struct Quiz : FlowRun {
    MiniGame* quiz = nullptr;

    // The quiz after level 3: the counters have advanced to level 4.
    void Open(const std::string& ads, bool testing = false) {
        Start("playerLevel=4 levelUnlocked=4 loadSceneIndex=3 karmaPts=50", ads);
        // Assigned on every Open, so a case that turns it on cannot leak into the next one.
        SaveManager::Instance->testing = testing;
        engine::SceneManager::LoadScene("Quiz");
        // Find's result is dereferenced unchecked on the next line, so the scene has to be up by
        // then.
        Frames(2);
        quiz = engine::GameObject::Find("MiniGame")->GetComponent<MiniGame>();
    }
    // Entries of ansColors as the tests pin them: 0 before an answer, 1 the right one picked, 2 a
    // wrong one picked, 3 a button not picked.
    glm::vec4 Back(int i) const { return quiz->ansImgs[static_cast<size_t>(i)]->color; }
    // textColors[1] is the ink of a fresh or picked button, textColors[0] that of one passed over.
    glm::vec4 Ink(int i) const { return quiz->ansTexts[static_cast<size_t>(i)]->color; }
};

TEST_F(Quiz, RightAnswerPaysOncePerQuestion) {
    Open("none");
    const WSIData& q = quiz->wsiScriptable->wsiData[0];
    EXPECT_EQ(quiz->dialogText->text, q.dialog);
    EXPECT_EQ(quiz->ansTexts[1]->text, q.ans[1]);
    EXPECT_EQ(quiz->karmaText->text, "50");
    // Only the first press counts: the second must not pay again, and the wrong answer after it
    // must not bring up the wrong panel. 50 + 1000 gives 1050.
    quiz->OnClickAns(q.rightAnsIndex);
    quiz->OnClickAns(q.rightAnsIndex);
    quiz->OnClickAns(0);
    EXPECT_EQ(Record().karmaPts, 1050);
    EXPECT_EQ(quiz->karmaText->text, "1050");
    EXPECT_TRUE(quiz->rightGo->activeSelf());
    EXPECT_FALSE(quiz->wrongGo->activeSelf());
    EXPECT_EQ(Back(q.rightAnsIndex), quiz->ansColors[1]);
    EXPECT_EQ(Ink(q.rightAnsIndex), quiz->textColors[1]);
    EXPECT_EQ(Back(0), quiz->ansColors[3]);
    EXPECT_EQ(Ink(0), quiz->textColors[0]);
}

TEST_F(Quiz, WrongAnswerOffersATryAgainVideo) {
    Open("none");
    quiz->OnClickAns(0);
    EXPECT_TRUE(quiz->wrongGo->activeSelf());
    EXPECT_EQ(Back(0), quiz->ansColors[2]);
    EXPECT_EQ(Back(1), quiz->ansColors[3]) << "the right answer is not given away";
    EXPECT_EQ(Ink(0), quiz->textColors[1]);
    // The impression belongs to the offer appearing, so it is logged before try again is pressed.
    EXPECT_EQ(LastParams("rvImpression"), (nlohmann::ordered_json{{"location", "quizTryAgain"}, {"adReady", 0}, {"lastMissionID", 3}}));
    // Counted just before the press, so that sounds made by the wrong answer do not matter.
    const size_t heard = List("sounds").size();
    quiz->OnClickTryAgain();
    EXPECT_EQ(List("popups").size(), 1u) << "the no-ads popup";
    EXPECT_EQ(List("sounds").size(), heard) << "and no error sound with it";
    // The right answer, but the refused video left the question locked, so nothing is paid.
    quiz->OnClickAns(1);
    EXPECT_EQ(Record().karmaPts, 50) << "still answered";
    EXPECT_TRUE(quiz->wrongGo->activeSelf());
}

TEST_F(Quiz, TryAgainVideoAsksTheSameQuestionAfresh) {
    // With an ad ready the whole funnel is logged. With testing on and no ad, the retry is granted
    // without a video, so only the impression remains.
    struct Case {
        const char* ads;
        bool testing;
        std::vector<std::string> events;
    } cases[] = {
        {"ready", false, {"rvImpression", "rvClicked", "rvWatched"}},
        {"none", true, {"rvImpression"}},
    };
    for (const Case& c : cases) {
        Open(c.ads, c.testing);
        quiz->OnClickAns(0);
        quiz->OnClickTryAgain();
        // Pressed again at once: a second request would show up as another rvClicked in the
        // events.
        quiz->OnClickTryAgain();
        Seconds(5.2);
        EXPECT_EQ(Events("quizTryAgain"), c.events) << c.ads;
        EXPECT_FALSE(quiz->wrongGo->activeSelf()) << c.ads;
        EXPECT_EQ(Back(0), quiz->ansColors[0]) << c.ads;
        EXPECT_EQ(Ink(0), quiz->textColors[1]) << c.ads;
        quiz->OnClickAns(1);
        EXPECT_EQ(Record().karmaPts, 1050) << c.ads << ": the right answer after the retry pays";
    }
}

TEST_F(Quiz, ContinueShowsTheQuizInterstitialOnceAndLoadsTheNextLevel) {
    Open("ready");
    const size_t loads = game->engine.scenes.loadedHistory.size();
    quiz->Finish();  // unanswered is fine
    // A second press while the ad is up must add neither an ad nor a scene load, hence the count
    // taken before.
    quiz->Finish();
    EXPECT_TRUE(Record().fromQuiz);
    Seconds(5.5);
    EXPECT_EQ(Scene(), "Level04");
    EXPECT_EQ(Count(List("ads"), "Quiz"), 1);
    EXPECT_EQ(game->engine.scenes.loadedHistory.size(), loads + 1);
}

// The quiz has a button for the longest question; a question of three answers shows three, and
// the spare button can be neither seen nor pressed as a wrong answer.
TEST_F(Quiz, ShowsOneButtonPerAnswerOfItsQuestion) {
    for (size_t answers : {3u, 4u}) {
        Open("none");
        const auto& questions = quiz->wsiScriptable->wsiData;
        const auto q = std::find_if(questions.begin(), questions.end(), [&](const WSIData& w) { return w.ans.size() == answers; });
        ASSERT_NE(q, questions.end()) << "a question of " << answers << " answers";
        const int k = static_cast<int>(q - questions.begin());
        // Inverts QuestionFor: k = 2 gives level 8, which asks question 2. Init then sets the open
        // scene up again for that level.
        Record().playerLevel = 2 * k + 4;  // the quiz after level 2k + 3 asks question k
        quiz->Init();
        ASSERT_EQ(quiz->questionIndex(), k);
        ASSERT_EQ(quiz->ansImgs.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(quiz->ansImgs[i]->gameObject()->activeInHierarchy(), i < answers) << answers << " answers, button " << i;
            if (i < answers) {
                EXPECT_EQ(quiz->ansTexts[i]->text, q->ans[i]);
            }
        }
        // With three answers, button 3 is the spare: its press is ignored and the right answer
        // still pays, 1050. With four, this press is a real wrong answer that locks the question,
        // so the balance stays 50.
        quiz->OnClickAns(3 == q->rightAnsIndex ? 0 : 3);  // the fourth, or a wrong one when it is right
        quiz->OnClickAns(q->rightAnsIndex);
        EXPECT_EQ(Record().karmaPts, answers == 3 ? 1050 : 50) << answers << " answers: a press on the spare button is no answer";
    }
}
