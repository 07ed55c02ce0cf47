#pragma once

// The overview map is shared with the builder and lives in gui/.
#include "gui/overview_map_dialog.h"
