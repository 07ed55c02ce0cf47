// The view's AI terrain clipboard: Copy keeps the topmost object at the
// click, Paste appends copies of it centred on the click.
#include "builder/mapedit/ai_terrain_clipboard.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"

namespace qor {
namespace {

std::unique_ptr<CAITerrainRegion> Square(const char* name, int x0, int size) {
  auto region = std::make_unique<CAITerrainRegion>();
  region->SetName(name);
  region->m_points = {{x0, x0}, {x0 + size, x0}, {x0 + size, x0 + size}, {x0, x0 + size}};
  region->Recompute();
  return region;
}

TEST(AITerrainClipboard, CopiesTheTopmostAndPastesCopiesWhereClicked) {
  CAITerrainArray list;
  list.Add(Square("low", 0, 20));
  list.Add(Square("high", 10, 20));
  AITerrainClipboard clipboard;
  EXPECT_FALSE(clipboard.Paste(list, 50, 50));  // nothing kept yet
  EXPECT_FALSE(clipboard.Copy(list, 90, 90));
  ASSERT_TRUE(clipboard.Copy(list, 15, 15));
  ASSERT_NE(clipboard.Kept(), nullptr);
  EXPECT_EQ(clipboard.Kept()->GetName(), "high");
  list.RemoveAll();  // the kept copy is the clipboard's own
  ASSERT_TRUE(clipboard.Paste(list, 100, 100));
  ASSERT_TRUE(clipboard.Paste(list, 200, 200));
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_TRUE(list.GetAt(0)->HitTest(100, 100));
  EXPECT_FALSE(list.GetAt(0)->HitTest(200, 200));
  EXPECT_TRUE(list.GetAt(1)->HitTest(200, 200));
}

}  // namespace
}  // namespace qor
