// The builder's editing of terrain types, their attributes and terrain
// areas, and the copies it makes of them.
#include <algorithm>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/dc.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_dialogs.h"
#include "model/battlefield/terrain_index.h"

using qor::App;
using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;

// --- copies ----------------------------------------------------------------

CBreachArray::CBreachArray(const CBreachArray& other) : CObject(other) {
  for (const auto& lane : other) {
    // Null lanes are left out, so the copy can be shorter than its source and a lane's index can
    // differ between the two.
    if (lane != nullptr) Add(std::make_unique<CBreach>(*lane));
  }
}

CTerrainCapArray::CTerrainCapArray(const CTerrainCapArray& other) : CObject(other) {
  // The count takes in null entries too, so the copy has as many attributes as the source has
  // slots.
  for (int k = 0; k < other.GetSize(); ++k) Add(std::make_unique<CTerrainCapability>());
}

CTerrainTypeCapArray::CTerrainTypeCapArray(const CTerrainTypeCapArray& other) : CObject(other) {
  for (const auto& attribute : other) {
    // A null entry counts as kind 0 and falls to the last branch, where it becomes a plain
    // attribute. That keeps every index the same as in the source, and it means the pointer is
    // only used below once the kind has shown it is not null.
    const int kind = attribute != nullptr ? attribute->GetKind() : 0;
    if (kind == CTTCapWater::kKind) {
      Add(std::make_unique<CTTCapWater>());
    } else if (kind == CTTCapStructure::kKind && attribute->IsKindOf(&CTTCapStructure::kClass)) {
      // The cast rests on the IsKindOf test above; the kind number alone does not prove the
      // object's class.
      Add(std::make_unique<CTTCapStructure>(static_cast<const CTTCapStructure&>(*attribute)));
    } else {
      Add(std::make_unique<CTerrainTypeCapability>());
    }
  }
}

CTerrainTypeCapArray& CTerrainTypeCapArray::operator=(const CTerrainTypeCapArray& other) {
  if (this != &other) {
    // The full copy is built before the old items are let go. Pointers taken earlier from this
    // list, such as those FindByKind returns, do not survive the assignment.
    CTerrainTypeCapArray copy(other);
    m_items = std::move(copy.m_items);
  }
  return *this;
}

CTerrainType::CTerrainType(const std::string& name, float sight, int obstacleKind, int height, float move,
                           const qor::TerrainPattern& colour, const qor::TerrainPattern& contour,
                           CTerrainTypeCapArray attributes)
    : m_name(name),
      m_sightFactor(sight),
      m_obstacleKind(obstacleKind),
      m_height(height),
      m_moveFactor(move),
      m_colour(colour),
      m_contour(contour),
      m_attributes(std::move(attributes)) {
  SetPattern(true);
}

CTerrainType::CTerrainType(const CTerrainType& other)
    : CObject(other),
      m_name(other.m_name),
      m_sightFactor(other.m_sightFactor),
      m_obstacleKind(other.m_obstacleKind),
      m_height(other.m_height),
      m_moveFactor(other.m_moveFactor),
      m_colour(other.m_colour),
      m_contour(other.m_contour),
      m_attributes(other.m_attributes) {
  // The source's m_activeColour is not copied: a copy starts from true, whatever the source had
  // active.
  SetPattern(true);
}

CTerrain::CTerrain(int typeIndex, std::vector<CPoint> points, CBreachArray breaches,
                   CTerrainCapArray attributes)
    : m_typeIndex(typeIndex), m_breaches(std::move(breaches)), m_attributes(std::move(attributes)) {
  SetPoints(std::move(points));
}

CTerrain::CTerrain(const CTerrain& other)
    : CObject(other),
      m_typeIndex(other.m_typeIndex),
      m_breaches(other.m_breaches),
      m_attributes(other.m_attributes) {
  SetPoints(other.m_points);
}

// Shifts the whole outline so that the mean of its points lands on the target, and returns only
// the vertical shift. The mean is that of the corner points, not the centre of the surface, so
// closely spaced points pull it their way.
int CTerrain::MoveCenterTo(float x, float y) {
  const auto n = static_cast<long long>(m_points.size());
  // Guards the divisions below. A 0 also comes back when the outline moved only sideways, so it
  // does not tell that nothing happened.
  if (n == 0) return 0;
  long long sx = 0, sy = 0;
  for (CPoint p : m_points) {
    sx += p.x;
    sy += p.y;
  }
  // The mean is a whole number with its fraction dropped: x values 0, 10 and 12 sum to 22 and give
  // 7, so a target of 20 shifts every point by 13. One shift for all points keeps the shape exact.
  const int dx = qor::TruncToInt(x) - static_cast<int>(sx / n);
  const int dy = qor::TruncToInt(y) - static_cast<int>(sy / n);
  for (CPoint& p : m_points) {
    p.x += dx;
    p.y += dy;
  }
  // The bounds stay, but what is drawn of the outline moved.
  qor::NoteTerrainGeometryChanged();
  return dy;
}

// --- attributes ------------------------------------------------------------

bool CTTCapStructure::Edit() {
  CStructureAttributeDialog dialog;
  // The dialog works on its own copy, so a cancelled edit leaves this attribute as it was.
  dialog.m_structure = *this;
  if (!App().RunDialog(dialog)) return false;
  *this = dialog.m_structure;
  return true;
}

int CTerrainTypeCapArray::KindFromName(const std::string& name) {
  // These spellings must agree with GetAttributeNames and with each class's GetName. AddAttribute
  // turns an offered name back into a kind here, and a name unknown here adds nothing.
  if (name == "Water") return CTTCapWater::kKind;
  if (name == "Structure") return CTTCapStructure::kKind;
  return 0;
}

int CTerrainTypeCapArray::FindByName(const std::string& name) const {
  for (int k = 0; k < GetSize(); ++k) {
    if (GetAt(k) != nullptr && GetAt(k)->GetName() == name) return k;
  }
  return -99;
}

void CTerrainTypeCapArray::GetNames(std::vector<std::string>& out) const {
  out.clear();
  // A null entry gives an empty name, which keeps each name at the index of its attribute.
  for (const auto& attribute : *this)
    out.push_back(attribute != nullptr ? attribute->GetName() : std::string());
}

bool CTerrainTypeCapArray::AddAttribute() {
  std::vector<std::string> offered;
  for (const std::string& name : GetAttributeNames()) {
    // Only names not yet in the list are offered, so this path never adds a second attribute of
    // the same name. With Water present the offer is just "Structure", at index 0; the choice
    // therefore indexes the offered names, not the full list.
    if (FindByName(name) == -99) offered.push_back(name);
  }
  const int chosen = App().Choose("Select an attribute to add to this terrain type", offered, 0);
  // Covers a cancelled choice and also an empty offer, when the type already has both attributes.
  if (chosen < 0 || chosen >= static_cast<int>(offered.size())) return false;
  std::unique_ptr<CTerrainTypeCapability> attribute;
  switch (KindFromName(offered[static_cast<size_t>(chosen)])) {
    case CTTCapWater::kKind: attribute = std::make_unique<CTTCapWater>(); break;
    case CTTCapStructure::kKind: attribute = std::make_unique<CTTCapStructure>(); break;
    default: return false;
  }
  // Editing comes before adding, so cancelling the Structure dialog leaves the list unchanged.
  // Water has no values and accepts at once.
  if (!attribute->Edit()) return false;
  Add(std::move(attribute));
  return true;
}

bool CTerrainTypeCapArray::EditAttribute(const std::string& name) {
  const int kind = KindFromName(name);
  for (const auto& attribute : *this) {
    // The match is by kind and stops at the first one, so a later attribute of the same kind
    // cannot be reached from here.
    if (attribute != nullptr && attribute->GetKind() == kind) return attribute->Edit();
  }
  return false;
}

bool CTerrainTypeCapArray::DeleteAttribute(const std::string& name) {
  const int index = FindByName(name);
  if (index == -99) return false;
  if (App().MessageBox("Are you sure you want to delete this attribute?", "Question", MsgButtons::OkCancel,
                       MsgIcon::Question) != MsgResult::Ok) {
    return false;
  }
  RemoveAt(index);
  return true;
}

// --- types -----------------------------------------------------------------

bool CTerrainType::Edit() {
  // The dialog adds, edits and deletes attributes directly in the list it is pointed to. Giving it
  // this copy is what lets a cancel undo those changes along with the rest.
  CTerrainTypeCapArray attributes(m_attributes);
  qor::TerrainTypeValues values;
  values.name = m_name;
  values.visionReduction = m_sightFactor;
  values.moveReduction = m_moveFactor;
  values.height = m_height;
  values.obstacleKind = m_obstacleKind;
  values.colour = m_colour;
  values.contour = m_contour;
  values.attributes = &attributes;
  if (!qor::EditTerrainTypeValues(values)) return false;
  m_name = values.name;
  m_sightFactor = values.visionReduction;
  m_moveFactor = values.moveReduction;
  m_height = values.height;
  m_obstacleKind = values.obstacleKind;
  m_colour = values.colour;
  m_contour = values.contour;
  m_attributes = attributes;
  // Runs after the new patterns are stored, and passes the current flag so that the edit does not
  // switch between colour and contour.
  SetPattern(m_activeColour);
  return true;
}

namespace {

// The chooser over the type names; -1 when cancelled or nothing chosen.
int ChooseType(const qor::ObArray<CTerrainType>& types, const std::string& prompt) {
  std::vector<std::string> names;
  // A null type still gets a row, with an empty name, so the chosen row can be used directly as
  // the type index.
  for (const auto& type : types) names.push_back(type != nullptr ? type->m_name : std::string());
  const int chosen = App().Choose(prompt, names, 0);
  return chosen >= 0 && chosen < types.GetSize() ? chosen : -1;
}

}  // namespace

bool CTerrainArray::AddTerrainType() {
  CTerrainTypeCapArray attributes;
  qor::TerrainTypeValues values;
  values.attributes = &attributes;
  if (!qor::EditTerrainTypeValues(values)) return false;
  // The new type gets its own copy of the attributes; the local list that the dialog edited ends
  // with this call.
  m_types.Add(std::make_unique<CTerrainType>(values.name, values.visionReduction, values.obstacleKind,
                                             values.height, values.moveReduction, values.colour,
                                             values.contour, CTerrainTypeCapArray(attributes)));
  return true;
}

bool CTerrainArray::EditTerrainType(int index) {
  if (index == -99) index = ChooseType(m_types, "Choose the terrain type to edit from list");
  // A cancelled choice arrives as -1, and this relies on GetAt giving null for it.
  CTerrainType* type = m_types.GetAt(index);
  if (type == nullptr) return false;
  for (;;) {
    if (!type->Edit()) return false;
    bool taken = false;
    for (int k = 0; k < m_types.GetSize(); ++k) {
      // The edit has already written the new name into the type, so the type itself must be passed
      // over or it would always clash with its own name. A clash reopens the dialog with the
      // values just entered.
      if (k != index && m_types.GetAt(k) != nullptr && m_types.GetAt(k)->m_name == type->m_name) taken = true;
    }
    if (!taken) return true;
    qor::AfxMessageBox("You must choose a new name for this terrain");
  }
}

bool CTerrainArray::CopyTerrainType(int index) {
  if (index == -99) index = ChooseType(m_types, "Choose the terrain type to copy from list");
  const CTerrainType* source = m_types.GetAt(index);
  if (source == nullptr) return false;
  const int copy = m_types.Add(std::make_unique<CTerrainType>(*source));
  // The copy carries its source's name: it must be renamed or it goes.
  if (EditTerrainType(copy)) return true;
  // No area refers to the copy yet, and it was added last, so removing it needs none of the index
  // repair that DeleteTerrainType does.
  m_types.RemoveAt(copy);
  return false;
}

bool CTerrainArray::DeleteTerrainType(int index) {
  if (index == -99) index = ChooseType(m_types, "Choose the terrain type to delete from list");
  if (m_types.GetAt(index) == nullptr) return false;
  if (App().MessageBox("Are you sure you want to delete this terrain type?", "Question", MsgButtons::YesNo,
                       MsgIcon::Question) != MsgResult::Yes) {
    return false;
  }
  m_types.RemoveAt(index);
  if (m_types.IsEmpty()) {
    // Without types no area index can be valid, so the areas go as well.
    m_areas = qor::TerrainAreaList();
    return true;
  }
  // Later types move down one; the deleted type's areas take the type
  // before it, and the first type's stay first.
  for (const auto& area : m_areas) {
    // With types 0 to 3 and type 2 deleted, areas of type 3 become 2, those of type 2 become 1,
    // and those of type 1 stay. With type 0 deleted, its areas keep 0 and so take on the former
    // type 1, whose own areas also move to 0.
    if (area != nullptr && area->m_typeIndex >= index && area->m_typeIndex != 0) --area->m_typeIndex;
  }
  return true;
}

bool CTerrainArray::ChooseTypeForNewTerrain(int* colour, int* typeIndex) {
  const int chosen = ChooseType(m_types, "Choose the type of terrain to create from list");
  // On a cancel neither output is written, so the caller must not read them.
  if (chosen < 0) return false;
  const qor::TerrainPattern& p = m_types.GetAt(chosen)->GetActivePattern();
  *typeIndex = chosen;
  *colour = static_cast<int>(RGB(p.red, p.green, p.blue));
  return true;
}

// The last match in the list wins. DrawToDC paints in list order, so this is the area that lies on
// top where several overlap. The array still owns the area returned.
CTerrain* CTerrainArray::GetTerrainAt(float x, float y) const {
  CTerrain* found = nullptr;
  for (const auto& area : m_areas) {
    if (area != nullptr && area->ContainsPoint(x, y)) found = area.get();
  }
  return found;
}

int CTerrainArray::GetTypeIndexAt(float x, float y) const {
  const CTerrain* area = GetTerrainAt(x, y);
  return area != nullptr ? area->m_typeIndex : -99;
}

bool CTerrainArray::DeleteTerrainAt(float x, float y) {
  const CTerrain* area = GetTerrainAt(x, y);
  // An empty spot counts as success; false means only that the user declined.
  if (area == nullptr) return true;
  if (App().MessageBox("Are you sure you want to delete this terrain object?", "Alert", MsgButtons::YesNo,
                       MsgIcon::Question) != MsgResult::Yes) {
    return false;
  }
  for (int k = m_areas.GetSize() - 1; k >= 0; --k) {
    // The search turns the pointer back into an index. Removing the entry ends the area, so the
    // loop must stop there.
    if (m_areas.GetAt(k) == area) {
      m_areas.RemoveAt(k);
      break;
    }
  }
  return true;
}

void CTerrainArray::ClampTypeIndexes() {
  const int n = m_types.GetSize();
  if (n == 0) {
    m_areas = qor::TerrainAreaList();
    return;
  }
  for (const auto& area : m_areas) {
    // With 3 types, an index of 5 becomes 2, the last type.
    if (area != nullptr && area->m_typeIndex > n - 1) area->m_typeIndex = n - 1;
  }
}

void CTerrainArray::DrawToDC(CDC* dc, const CElevationMap* elevation, float scale) const {
  // Written as a negated test so that a scale that is not a number is refused along with zero and
  // negative ones; the scale is a divisor below.
  if (dc == nullptr || elevation == nullptr || !(scale > 0.0f)) return;
  CPen* oldPen = dc->GetCurrentPen();
  CBrush* oldBrush = dc->GetCurrentBrush();
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  std::vector<CPoint> points;
  for (const auto& area : m_areas) {
    const CTerrainType* type = area != nullptr ? TypeOf(*area) : nullptr;
    if (type == nullptr || area->GetPointCount() == 0) continue;
    const qor::TerrainPattern& pattern = type->GetActivePattern();
    points.clear();
    for (CPoint p : area->GetPoints()) {
      int px = 0, py = 0;
      elevation->MapToPixel(static_cast<float>(p.x), static_cast<float>(p.y), &px, &py);
      // The half is added for rounding: pixel 101 at scale 2 gives 50.5, and 51.0 goes into the
      // conversion.
      points.push_back(CPoint{qor::ToViewCoord(px / scale + 0.5), qor::ToViewCoord(py / scale + 0.5)});
    }
    CBrush brush = type->GetBrush();
    // An invisible pattern, or a brush that could not be created, leaves the area unfilled, but
    // its outline can still be drawn.
    if (pattern.style != qor::TerrainPattern::kInvisible && brush.IsCreated()) {
      dc->SelectObject(&brush);
    } else {
      dc->SelectStockObject(NULL_BRUSH);
    }
    // An invisible outline is not drawn here either.
    CPen pen = type->GetPen();
    if (pattern.outlineInvisible) {
      dc->SelectStockObject(NULL_PEN);
    } else {
      dc->SelectObject(&pen);
    }
    dc->Polygon(points.data(), static_cast<int>(points.size()));
    // The pen and brush are locals of this pass. The old ones must be selected again before the
    // pass ends, or the device context would be left holding destroyed objects.
    if (oldPen != nullptr) dc->SelectObject(oldPen);
    if (oldBrush != nullptr) dc->SelectObject(oldBrush);
  }
  dc->SetBkMode(oldMode);
}
