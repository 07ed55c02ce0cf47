#pragma once

// The whole drawing layer.
#include "game/display/dc.h"
#include "game/display/dib.h"
#include "game/display/gdi_objects.h"
#include "game/display/gdi_types.h"
#include "game/display/safe_dc.h"
#include "game/display/screen.h"
#include "game/display/sprite.h"
#include "game/display/sprite_sheet.h"
#include "game/display/surface.h"
#include "game/display/tile_map.h"
