/*
 * Registers the renderer on attach, so DrawSprites finds it in later frames.
 */
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void SpriteRenderer::OnAttach() {
    RenderSystem::Get().Register(std::static_pointer_cast<SpriteRenderer>(SharedFromThis()));
}

}  // namespace engine
