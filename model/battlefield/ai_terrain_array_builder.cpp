// The builder's editing of the AI help map: hit tests, deleting, creating
// objects through their property dialogs and the Tab step while drawing.
#include <memory>

#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/ai_terrain_builder_dialogs.h"

namespace {

// Any answer other than Yes counts as a refusal.
bool ConfirmDelete() {
  return qor::AfxMessageBox("Are you sure you want to delete this AITerrain object?", "Alert",
                            qor::MsgButtons::YesNo, qor::MsgIcon::Question) == qor::MsgResult::Yes;
}

}  // namespace

// --- the list -------------------------------------------------------------------------

int CAITerrainArray::FindNextAt(float x, float y) {
  if (m_findCursor < -1) m_findCursor = -1;
  for (int i = m_findCursor + 1; i < GetSize(); ++i) {
    const CAITerrain* item = GetAt(i);
    if (item != nullptr && item->HitTest(x, y)) {
      m_findCursor = i;
      return i;
    }
  }
  m_findCursor = -1;
  return -99;
}

// Objects are drawn in list order, so the last hit is the one seen on top. The loop runs on to
// -99, which also leaves the cursor at -1.
CAITerrain* CAITerrainArray::FindTopmostAt(float x, float y) {
  CAITerrain* found = nullptr;
  for (int i = FindNextAt(x, y); i != -99; i = FindNextAt(x, y)) found = GetAt(i);
  return found;
}

// Ownership passes to the caller; dropping the result deletes the object.
std::unique_ptr<CAITerrain> CAITerrainArray::Detach(int i) {
  if (i < 0 || i >= GetSize()) return nullptr;
  std::unique_ptr<CAITerrain> item = std::move(m_items[size_t(i)]);
  m_items.erase(m_items.begin() + i);
  // The erase moved every later object down by one, so an old cursor could skip one.
  m_findCursor = -1;
  return item;
}

bool CAITerrainArray::DeleteObjectAt(float x, float y) {
  int last = -99;
  // Keeps the index and not the pointer, because Detach works by index.
  for (int i = FindNextAt(x, y); i != -99; i = FindNextAt(x, y)) last = i;
  if (last == -99) return true;
  if (!ConfirmDelete()) return false;
  // The returned pointer is dropped here, and this is what deletes the object.
  Detach(last);
  return true;
}

bool CAITerrainArray::DeleteByName(const std::string& name) {
  for (int i = 0; i < GetSize(); ++i) {
    const CAITerrain* item = GetAt(i);
    if (item == nullptr || item->GetName() != name) continue;
    // A refusal ends the search: later objects of the same name are not offered.
    if (!ConfirmDelete()) return false;
    Detach(i);
    return true;
  }
  return false;
}

// The names must stay the same as those the constructors put in m_typeNames, which the chooser
// hands back. The comparison is case-sensitive, and the 0 for an unknown name makes CreateObject
// give up.
int CAITerrainArray::TypeIdFromName(const std::string& name) {
  if (name == "Region") return CAITerrain::kRegion;
  if (name == "Route") return CAITerrain::kRoute;
  if (name == "SBF") return CAITerrain::kSBF;
  return 0;
}

std::unique_ptr<CAITerrain> CAITerrainArray::CreateObject(int* color, int* typeId) {
  // The impassable grid has no property dialog and is only generated, so
  // the chooser offers the three kinds that can be drawn.
  CListChoiceDialog chooser(m_typeNames);
  chooser.SetPrompt("Choose the type of AI Terrain to create from list");
  // OK with no row chosen is treated like Cancel.
  if (!qor::App().RunDialog(chooser) || chooser.m_chosenIndex < 0) return nullptr;
  const int id = TypeIdFromName(chooser.m_chosenText);
  std::unique_ptr<CAITerrain> item;
  switch (id) {
    case CAITerrain::kRegion: item = std::make_unique<CAITerrainRegion>(); break;
    case CAITerrain::kRoute: item = std::make_unique<CAITerrainRoute>(); break;
    case CAITerrain::kSBF: item = std::make_unique<CAITerrainSBF>(); break;
    default: return nullptr;
  }
  // Both outputs are written before the property dialog runs, so they can have changed even when
  // the result is null.
  if (typeId != nullptr) *typeId = id;
  if (color != nullptr) *color = static_cast<int>(item->GetColor());
  if (!item->EditDialog(true)) return nullptr;
  return item;
}

// --- the objects' dialogs -------------------------------------------------------------------

bool CAITerrainRegion::EditDialog(bool isNew) {
  CAITerrainRegionDialog dlg;
  dlg.m_addingSubordinate = m_editingSubObject;
  dlg.m_name = m_name;
  // The copy is deep, so m_subObjects must not be null here.
  dlg.m_subordinates = std::make_unique<CAITerrainArray>(*m_subObjects);
  dlg.m_flags = m_flags;
  dlg.m_mustBypass = m_secondFlag;
  dlg.m_isNew = isNew;
  // Deletions in the dialog work on its copy: they count only after OK.
  if (!qor::App().RunDialog(dlg)) return false;
  m_editingSubObject = dlg.m_addingSubordinate;
  m_name = dlg.m_name;
  m_flags = dlg.m_flags;
  m_secondFlag = dlg.m_mustBypass;
  // Replaces the whole list, so pointers to the former sub-objects are no longer valid after OK.
  m_subObjects = std::make_unique<CAITerrainArray>(*dlg.m_subordinates);
  return true;
}

// Ends the region's outline and starts a route inside it. RemoveLastPoint comes first and is not
// undone if the route's dialog is cancelled.
bool CAITerrainRegion::TabStep() {
  if (!RemoveLastPoint()) return false;
  auto route = std::make_unique<CAITerrainRoute>();
  if (!route->EditDialog(true)) return false;
  m_subObjects->Add(std::move(route));
  // The next EditDialog passes this flag on to the dialog as m_addingSubordinate.
  m_editingSubObject = true;
  return true;
}

// Members change only after OK. The width goes into m_currentValue, the same value TabStep sets
// for the legs that follow.
bool CAITerrainRoute::EditDialog(bool isNew) {
  CAITerrainRouteDialog dlg;
  dlg.m_flags = m_flags;
  dlg.m_name = m_name;
  dlg.m_width = m_currentValue;
  dlg.m_above45 = m_wideAlignment;
  dlg.m_isNew = isNew;
  if (!qor::App().RunDialog(dlg)) return false;
  m_flags = dlg.m_flags;
  m_name = dlg.m_name;
  m_currentValue = dlg.m_width;
  m_wideAlignment = dlg.m_above45;
  return true;
}

bool CAITerrainRoute::TabStep() {
  CEnterNumberDialog dlg;
  dlg.m_prompt = "Select the width (in m/10) of subsequent legs of route.";
  dlg.m_value = m_currentValue;
  dlg.m_minimum = 0;
  dlg.m_maximum = 5000;
  if (!qor::App().RunDialog(dlg)) return false;
  m_currentValue = dlg.m_value;
  return true;
}

bool CAITerrainSBF::EditDialog(bool isNew) {
  CAITerrainSBFDialog dlg;
  dlg.m_name = m_name;
  // The dialog works in whole numbers, so OK drops any fraction: 1250.7 comes back as 1250.
  dlg.m_viewRange = static_cast<int>(m_viewRange);
  dlg.m_bos = m_currentBos;
  dlg.m_direction = m_currentAngle;
  dlg.m_isNew = isNew;
  if (!qor::App().RunDialog(dlg)) return false;
  m_name = dlg.m_name;
  m_viewRange = static_cast<float>(dlg.m_viewRange);
  // Only the current flags and angle are set; the flags already held per point in m_bos stay as
  // they are.
  m_currentBos = dlg.m_bos;
  m_currentAngle = dlg.m_direction;
  return true;
}

// The object already exists while it is being drawn, so its dialog opens as for an existing one.
bool CAITerrainSBF::TabStep() { return EditDialog(false); }
