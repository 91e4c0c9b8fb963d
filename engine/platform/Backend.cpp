#include "engine/platform/Backend.h"

namespace engine {

Backend::~Backend() = default;

}  // namespace engine
