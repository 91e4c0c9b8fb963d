// The quiz scene between levels: a question with three answers from the quiz catalogue, the
// right and wrong panels, the try-again video and the continue, over the cemetery backdrop.
// Game layer (scene assembly).
#pragma once
#include <cstddef>

namespace gamescenes {

// The answer buttons the quiz shows: every question needs at least this many answers.
constexpr size_t kQuizAnswerButtons = 3;

void BuildQuizScene();

}  // namespace gamescenes
