#include "game/shop/WaterSelect.h"

// Everything the screen does is the shared flow in ToolSelectFlow.h.
