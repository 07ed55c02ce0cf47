/*
 * Checks the editing of terrain: the list of types, the areas that refer to those types by index,
 * the attributes attached to a type, and the drawing of areas into a device context. Dialogs,
 * lists and message boxes are answered from queues in the app, so a test queues its answers first
 * and then calls the operation. An operation returns true when it changed or accepted something
 * and false when the user backed out. Since areas hold only an index, much of the checking is that
 * each index still fits after the type list changes. Copies are checked to be deep, with objects
 * of their own.
 */
#include <gtest/gtest.h>

#include "display/dc.h"
#include "display/gdi_objects.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_dialogs.h"
#include "tests/display/display_test_util.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

// Makes a type with a red pattern of the given style, an invisible contour pattern and no
// attributes. The drawing test looks for exactly this red, RGB(200, 40, 40).
std::unique_ptr<CTerrainType> TypeNamed(const std::string& name, int style = TerrainPattern::kSolid,
                                        bool outlineInvisible = false) {
  const TerrainPattern colour{200, 40, 40, style, outlineInvisible};
  const TerrainPattern contour{0, 0, 200, TerrainPattern::kInvisible, false};
  return std::make_unique<CTerrainType>(name, 1.0f, -99, 0, 1.0f, colour, contour, CTerrainTypeCapArray());
}

// Lists the corners in order around the square, with x, y as the lowest corner. The type is only
// an index, so an area can be made before its type exists or with an index that fits no type.
std::unique_ptr<CTerrain> Square(int type, int x, int y, int side = 20) {
  return std::make_unique<CTerrain>(
      type, std::vector<CPoint>{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, CBreachArray(),
      CTerrainCapArray());
}

// An answer to the Terrain Type editor: `edit` changes the members as the
// user would, then OK.
FakeApp::DialogAnswer EditType(std::function<void(CTerrainTypeEditDialog&)> edit) {
  // The lambda keeps its own copy of edit, because it runs later, when the dialog opens. A null
  // edit gives an empty function, which must be tested before the call. The cast to a reference
  // throws if another kind of dialog opens, so a wrong dialog cannot pass unnoticed.
  // UpdateData(false) copies the members into the controls, as in MFC; OK reads the controls back
  // and would otherwise overwrite the edits.
  return [edit](DialogController& dialog) {
    auto& type = dynamic_cast<CTerrainTypeEditDialog&>(dialog);
    if (edit) edit(type);
    type.UpdateData(false);
    type.PressOK();
  };
}

// OK on the Structure dialog as it opened.
void AcceptStructure(DialogController& dialog) { dialog.PressOK(); }

class TerrainEditing : public ::testing::Test {
 protected:
  // Appends to what is there, so names match indexes only if the list was empty before.
  void Types(int n) {
    for (int k = 0; k < n; ++k) m_terrain.m_types.Add(TypeNamed("T" + std::to_string(k)));
  }
  std::vector<int> Indexes() const {
    std::vector<int> v;
    for (const auto& a : m_terrain.m_areas) v.push_back(a->m_typeIndex);
    return v;
  }
  MapAuthoringApp m_app;
  CTerrainArray m_terrain;
};

// Areas above the deleted type move down by one, and those of the deleted type pass to the type
// before it, or to the new first type if the first was deleted. Deleting 2 turns 0, 1, 2, 3, 4
// into 0, 1, 1, 2, 3. No area is lost as long as a type remains.
TEST_F(TerrainEditing, DeletingATypeReindexesTheAreas) {
  struct Case {
    int deleted;
    std::vector<int> after;
  };
  for (const Case& c : {Case{2, {0, 1, 1, 2, 3}}, Case{0, {0, 0, 1, 2, 3}}, Case{4, {0, 1, 2, 3, 3}}}) {
    SCOPED_TRACE(c.deleted);
    // Starts each case from an empty terrain, since the deletion before it left four types and
    // changed indexes.
    m_terrain = CTerrainArray();
    Types(5);
    for (int k = 0; k < 5; ++k) m_terrain.m_areas.Add(Square(k, 10 * k, 0));
    m_app.AnswerMessages({MsgResult::Yes});
    ASSERT_TRUE(m_terrain.DeleteTerrainType(c.deleted));
    EXPECT_EQ(Indexes(), c.after);
    EXPECT_EQ(m_terrain.m_types.GetSize(), 4);
  }
  EXPECT_EQ(m_app.messages.back().text, "Are you sure you want to delete this terrain type?");
  EXPECT_EQ(m_app.messages.back().caption, "Question");
}

// With no type left there is no index an area could hold, so the areas go as well. Answering No
// leaves the type in place and returns false.
TEST_F(TerrainEditing, DeletingTheLastTypeRemovesEveryAreaAndNoKeepsIt) {
  Types(1);
  m_terrain.m_areas.Add(Square(0, 0, 0));
  m_app.AnswerMessages({MsgResult::No});
  EXPECT_FALSE(m_terrain.DeleteTerrainType(0));
  EXPECT_EQ(m_terrain.m_types.GetSize(), 1);
  // Chosen from the list.
  m_app.AnswerChoices({0});
  m_app.AnswerMessages({MsgResult::Yes});
  // An index of -99 stands for no type given, so the user is asked to choose one from the list.
  ASSERT_TRUE(m_terrain.DeleteTerrainType(-99));
  EXPECT_TRUE(m_terrain.m_types.IsEmpty());
  EXPECT_TRUE(m_terrain.m_areas.IsEmpty());
}

// With three types the highest valid index is 2, so 5 and 9 both become 2 while 0 and 2 stay. With
// an empty type list nothing is valid and the areas are removed.
TEST_F(TerrainEditing, ClampingFitsTheAreasToANewList) {
  Types(3);
  for (int k : {0, 2, 5, 9}) m_terrain.m_areas.Add(Square(k, 0, 0));
  m_terrain.ClampTypeIndexes();
  EXPECT_EQ(Indexes(), (std::vector<int>{0, 2, 2, 2}));
  m_terrain.m_types.RemoveAll();
  m_terrain.ClampTypeIndexes();
  EXPECT_TRUE(m_terrain.m_areas.IsEmpty());
}

// Accepting the dialog with the source's name brings a message and the dialog again, so the first
// copy uses up two answers. The copy has to be taken out again on Cancel, or the list would hold
// three types.
TEST_F(TerrainEditing, ACopyMustBeRenamedOrItIsRemoved) {
  Types(2);
  m_terrain.m_types.GetAt(1)->m_attributes.Add(std::make_unique<CTTCapWater>());
  // OK with the source's name, then Cancel.
  m_app.AnswerDialogs({EditType(nullptr), nullptr});
  EXPECT_FALSE(m_terrain.CopyTerrainType(1));
  EXPECT_EQ(m_terrain.m_types.GetSize(), 2);
  ASSERT_EQ(m_app.messages.size(), 1u);
  EXPECT_EQ(m_app.messages[0].text, "You must choose a new name for this terrain");
  // Renamed: kept, with a copy of the attributes.
  m_app.AnswerDialogs({EditType([](CTerrainTypeEditDialog& t) {
    EXPECT_EQ(t.m_name, "T1");
    EXPECT_EQ(t.m_attributes->GetSize(), 1);
    t.m_name = "T1 wet";
  })});
  ASSERT_TRUE(m_terrain.CopyTerrainType(1));
  ASSERT_EQ(m_terrain.m_types.GetSize(), 3);
  EXPECT_EQ(m_terrain.m_types.GetAt(2)->m_name, "T1 wet");
  ASSERT_NE(m_terrain.m_types.GetAt(2)->GetWater(), nullptr);
  // The two types must not share one attribute object, or a change to the copy's water would show
  // in the original.
  EXPECT_NE(m_terrain.m_types.GetAt(2)->GetWater(), m_terrain.m_types.GetAt(1)->GetWater());
}

// A new type starts with an invisible colour pattern. Unlike copying, adding accepts a name that
// is already in the list.
TEST_F(TerrainEditing, AddTakesTheDialogsValuesAndAllowsADuplicateName) {
  Types(1);
  m_app.AnswerDialogs({EditType([](CTerrainTypeEditDialog& t) {
    EXPECT_EQ(t.m_colourSet.style, TerrainPattern::kInvisible);
    EXPECT_EQ(t.m_red, 255);
    EXPECT_EQ(t.m_obstacleButton, 4);  // None
    t.m_name = "T0";
    t.m_height = 12;
    t.m_contourSet.style = 3;
  })});
  ASSERT_TRUE(m_terrain.AddTerrainType());
  ASSERT_EQ(m_terrain.m_types.GetSize(), 2);
  EXPECT_EQ(m_terrain.m_types.GetAt(1)->m_height, 12);
  EXPECT_EQ(m_terrain.m_types.GetAt(1)->m_contour.style, 3);
  // Giving the contour a style does not by itself make the contour the active pattern.
  EXPECT_TRUE(m_terrain.m_types.GetAt(1)->IsColourPatternActive());
  EXPECT_FALSE(m_terrain.AddTerrainType());  // cancelled
}

// Areas added later lie on top, so the point inside both squares belongs to the second one. The
// result is the type index 2, not the area's own index 1. Deleting there takes away that one area
// and leaves the large one below it.
TEST_F(TerrainEditing, TheTopmostAreaIsFoundAndDeleted) {
  Types(3);
  m_terrain.m_areas.Add(Square(0, 0, 0, 100));
  m_terrain.m_areas.Add(Square(2, 40, 40, 20));
  EXPECT_EQ(m_terrain.GetTypeIndexAt(50.4f, 50.0f), 2);
  EXPECT_EQ(m_terrain.GetTypeIndexAt(10.0f, 10.0f), 0);
  EXPECT_EQ(m_terrain.GetTypeIndexAt(300.0f, 10.0f), -99);
  EXPECT_EQ(m_terrain.GetTerrainAt(300.0f, 10.0f), nullptr);
  // Empty ground: a change reported without asking.
  EXPECT_TRUE(m_terrain.DeleteTerrainAt(300.0f, 10.0f));
  // Deleting on empty ground returns true as well, so a caller cannot tell from the result that an
  // area was removed.
  EXPECT_TRUE(m_app.messages.empty());
  m_app.AnswerMessages({MsgResult::Yes});
  ASSERT_TRUE(m_terrain.DeleteTerrainAt(50.0f, 50.0f));
  EXPECT_EQ(m_app.messages[0].caption, "Alert");
  EXPECT_EQ(Indexes(), std::vector<int>{0});
}

// The target 100.7, 50.9 and the centre 10, 6.67 are used as whole numbers, 100, 50 and 10, 6, so
// the offsets are 90 and 44. MoveCenterTo returns the y offset, and the first vertex goes from 0,
// 0 to 90, 44.
TEST_F(TerrainEditing, PastingCentresACopyByTruncatedOffsets) {
  Types(1);
  // Vertex average (10, 6.67): 6 in integer division.
  auto area = std::make_unique<CTerrain>(0, std::vector<CPoint>{{0, 0}, {20, 0}, {10, 20}}, CBreachArray(),
                                         CTerrainCapArray());
  area->m_breaches.Add(std::make_unique<CBreach>(1.0f, 1.0f, 5.0f, 5.0f, 4.0f, 0.0f, 0));
  m_terrain.m_areas.Add(std::move(area));
  CTerrain copy(*m_terrain.m_areas.GetAt(0));
  EXPECT_EQ(copy.MoveCenterTo(100.7f, 50.9f), 44);
  EXPECT_EQ(copy.GetPoints()[0], (CPoint{90, 44}));
  CTerrain pasted(copy);
  EXPECT_TRUE(pasted.ContainsPoint(100.0f, 50.0f));
  ASSERT_EQ(pasted.m_breaches.GetSize(), 1);
  // The pasted area has its own breach object, so editing or deleting one area leaves the breaches
  // of the other alone.
  EXPECT_NE(pasted.m_breaches.GetAt(0), m_terrain.m_areas.GetAt(0)->m_breaches.GetAt(0));
}

TEST(TerrainAttributes, ACopiedListKeepsAllThirtyStructureValues) {
  CTerrainTypeCapArray list;
  auto structure = std::make_unique<CTTCapStructure>();
  // Each of the six arrays gets its own pattern, so values copied into the wrong array would show:
  // column 2 holds 0.2, 0.4, 0.6 and 14, with accept true and can-shoot false.
  for (int c = 0; c < CTTCapStructure::kColumns; ++c) {
    structure->m_accept[c] = c % 2 == 0;
    structure->m_indirectFire[c] = 0.1f * c;
    structure->m_directFire[c] = 0.2f * c;
    structure->m_canShoot[c] = c % 2 == 1;
    structure->m_size[c] = 0.3f * c;
    structure->m_altitude[c] = 7 * c;
  }
  list.Add(std::make_unique<CTTCapWater>());
  list.Add(std::move(structure));
  const CTerrainTypeCapArray copy(list);
  ASSERT_EQ(copy.GetSize(), 2);
  EXPECT_EQ(copy.GetAt(0)->GetKind(), 1);
  // The static cast relies on the order of adding: water is at index 0 and the structure at index
  // 1 in both lists.
  const auto* a = static_cast<const CTTCapStructure*>(list.GetAt(1));
  const auto* b = static_cast<const CTTCapStructure*>(copy.GetAt(1));
  ASSERT_NE(a, b);
  for (int c = 0; c < CTTCapStructure::kColumns; ++c) {
    EXPECT_EQ(a->m_accept[c], b->m_accept[c]);
    EXPECT_EQ(a->m_indirectFire[c], b->m_indirectFire[c]);
    EXPECT_EQ(a->m_directFire[c], b->m_directFire[c]);
    EXPECT_EQ(a->m_canShoot[c], b->m_canShoot[c]);
    EXPECT_EQ(a->m_size[c], b->m_size[c]);
    EXPECT_EQ(a->m_altitude[c], b->m_altitude[c]);
  }
  std::vector<std::string> names;
  copy.GetNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Water", "Structure"}));
  EXPECT_EQ(copy.FindByName("Structure"), 1);
  // Names are matched with case, and a miss gives -99, while KindFromName gives 0 for a name it
  // does not know.
  EXPECT_EQ(copy.FindByName("structure"), -99);
  EXPECT_EQ(CTerrainTypeCapArray::KindFromName("Water"), 1);
  EXPECT_EQ(CTerrainTypeCapArray::KindFromName("Roof"), 0);
}

// A choice is a position in the list offered, not a kind. While both kinds are missing, 1 means
// Structure; once Structure is present, Water is the sole entry and 0 picks it. With both present
// nothing is offered and the queued choice has no effect.
TEST(TerrainAttributes, AddOffersTheMissingKindsAndDeleteAsks) {
  MapAuthoringApp app;
  CTerrainTypeCapArray list;
  app.AnswerChoices({1});  // "Structure" of "Water", "Structure"
  app.AnswerDialogs({AcceptStructure});
  ASSERT_TRUE(list.AddAttribute());
  EXPECT_EQ(list.GetAt(0)->GetName(), "Structure");
  app.AnswerChoices({0});  // only "Water" is left
  // No dialog answer is queued here, because water has no values to edit and is added at once.
  ASSERT_TRUE(list.AddAttribute());
  EXPECT_EQ(list.GetAt(1)->GetName(), "Water");
  app.AnswerChoices({0});  // nothing is left to offer
  EXPECT_FALSE(list.AddAttribute());
  EXPECT_TRUE(list.EditAttribute("Water"));  // no values: accepted at once
  app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(list.DeleteAttribute("Water"));
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_EQ(app.messages.back().text, "Are you sure you want to delete this attribute?");
  app.AnswerMessages({MsgResult::Ok});
  EXPECT_TRUE(list.DeleteAttribute("Water"));
  EXPECT_EQ(list.GetSize(), 1);
  // A refused Structure dialog adds nothing.
  list.RemoveAll();
  app.AnswerChoices({1});
  // Structure is chosen but its dialog has no queued answer, which counts as Cancel, so the new
  // attribute must not stay in the list.
  EXPECT_FALSE(list.AddAttribute());
  EXPECT_TRUE(list.IsEmpty());
}

// The export draws the fill and outline of each area; no outline where the
// active outline is invisible, and the horizontal hatch is drawn too.
TEST(TerrainExport, AreasAreDrawnIntoTheContext) {
  // Two map units make one pixel and y is turned over, since the map's y grows upwards: px = x / 2
  // and py = (200 - y) / 2. The solid square covers pixels 10 to 30 across and 20 to 40 down, the
  // hatched one 60 to 90 across and 10 to 40 down.
  CElevationMap map;
  map.CreateGrid(200, 200);
  CTerrainArray& terrain = *map.GetTerrain();
  terrain.m_types.Add(TypeNamed("solid"));
  terrain.m_types.Add(TypeNamed("hatch", 0, true));
  terrain.m_areas.Add(Square(0, 20, 120, 40));
  terrain.m_areas.Add(Square(1, 120, 120, 60));
  CDC dc;
  CBitmap bitmap;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 100, 100));
  dc.SelectObject(&bitmap);
  // White differs from the red of both types, so a red pixel must come from the drawing. The
  // bitmap has to be selected before this, as a new memory context has no usable drawing area of
  // its own.
  dc.FillSolidRect(0, 0, 100, 100, RGB(255, 255, 255));
  terrain.DrawToDC(&dc, &map, 1.0f);
  EXPECT_EQ(dc.GetPixel(20, 30), RGB(200, 40, 40));  // inside the solid square
  // The hatched square: some hatch lines, and its left edge not outlined.
  int hatched = 0, edge = 0;
  // Runs over 26 rows, clear of the square's top and bottom edges. Column 75 is its middle and
  // crosses the horizontal hatch lines; column 60 is its left edge.
  for (int y = 12; y < 38; ++y) {
    hatched += dc.GetPixel(75, y) == RGB(200, 40, 40);
    edge += dc.GetPixel(60, y) == RGB(200, 40, 40);
  }
  EXPECT_GT(hatched, 0);
  // A hatch line may reach the edge and colour some rows, so the count need not be zero; an
  // outline would colour the full 26.
  EXPECT_LT(edge, 26);
  EXPECT_TRUE(bitmap.SavePng(OutputPath("terrain_export.png")));
}

}  // namespace
}  // namespace qor::testing
