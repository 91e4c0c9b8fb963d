/*
 * Leaves the first scene by loading build index 1.
 */
#include "game/state/LoadBaseScene.h"
#include "engine/scene/SceneManager.h"

void LoadBaseScene::Start() { engine::SceneManager::LoadScene(1); }
