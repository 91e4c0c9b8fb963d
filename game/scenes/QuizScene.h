// The quiz scene between levels: a question with three or four answers from the quiz catalogue, the
// right and wrong panels, the try-again video and the continue, over the cemetery backdrop.
// Game layer (scene assembly).
#pragma once

namespace gamescenes {

void BuildQuizScene();

}  // namespace gamescenes
