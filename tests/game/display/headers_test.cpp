/*
 * Checks the number that the RGB macro packs for magenta.
 */
#include <gtest/gtest.h>

#include "game/display/display.h"

TEST(DisplayHeaders, ColorMacros) { EXPECT_EQ(RGB(255, 0, 255), 0xFF00FFu); }
