#pragma once

// The whole drawing layer.
#include "display/dc.h"
#include "display/dib.h"
#include "display/gdi_objects.h"
#include "display/gdi_types.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "display/surface.h"
#include "display/tile_map.h"
