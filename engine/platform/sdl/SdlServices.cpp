/*
 * Gives an engine its text renderer, image loader and platform services, adding each only where
 * the engine has none of that type; the added ones share one SDL context.
 */
#include "engine/platform/sdl/SdlServices.h"
#include "engine/platform/sdl/SdlImageLoader.h"
#include "engine/platform/sdl/SdlPlatformServices.h"
#include "engine/platform/sdl/SdlTextRenderer.h"

namespace engine {

void AttachSdlServices(Engine& engine, const std::shared_ptr<SdlContext>& context, bool window) {
    if (!engine.Service<TextRenderer>()) engine.AddService(std::make_unique<SdlTextRenderer>(context));
    if (!engine.Service<ImageLoader>()) engine.AddService(std::make_unique<SdlImageLoader>(context));
    auto* services = engine.Service<SdlPlatformServices>();
    // window decides both whether pages really open and whether haptics are used.
    if (!services) services = engine.AddService(std::make_unique<SdlPlatformServices>(context, window, window));
    engine.SetPlatform(services);
}

}  // namespace engine
