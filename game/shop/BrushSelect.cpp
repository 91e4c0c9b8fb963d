#include "game/shop/BrushSelect.h"

// Everything the screen does is the shared flow in ToolSelectFlow.h.
