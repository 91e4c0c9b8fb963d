/*
 * Enters a renderer in the RenderSystem's register when it is attached.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::OnAttach() {
    RenderSystem::Get().Register(std::static_pointer_cast<MeshRenderer>(SharedFromThis()));
}

}  // namespace engine
