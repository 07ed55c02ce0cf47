#pragma once

// The game's map input of AI order data runs on the shared controller.
#include "model/orders/map_input.h"
