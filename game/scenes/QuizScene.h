// The quiz scene between levels: a question with three or four answers from the quiz catalogue, the
// right and wrong panels, the try-again video and the continue, over the cemetery backdrop.
// Game layer (scene assembly).
#pragma once
#include <cstddef>

namespace gamescenes {

// The quiz's answer buttons: a question of fewer answers leaves the spare ones hidden, so it
// needs at least kQuizFewestAnswers (a choice) and at most this many (one per button).
constexpr size_t kQuizAnswerButtons = 4;
constexpr size_t kQuizFewestAnswers = 2;

void BuildQuizScene();

}  // namespace gamescenes
