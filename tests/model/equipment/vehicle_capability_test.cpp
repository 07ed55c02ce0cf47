#include "model/equipment/vehicle_capability.h"

#include <gtest/gtest.h>
