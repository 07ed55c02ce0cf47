// The builder's operations on one side's unit arrays: resolving and
// choosing the current array, opening, saving and removing arrays. Making
// and renaming an array and adding a unit open the unit dialogs and live
// with them in the builder.
#include <algorithm>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

namespace {

bool WizardMode() { return qor::App().IsBuilder() && qor::App().State().builderWizardMode; }

// Side 0 has no plan state here and always reads as not open.
bool PlanOpen(int side) {
  const qor::AppState& state = qor::App().State();
  return side == 1 ? state.enemyPlanOpen : side == 2 ? state.neutralPlanOpen : false;
}

const char* SideWord(int side) { return side == 1 ? "enemy" : "neutral"; }

}  // namespace

// arrayIndex goes both ways: a valid index is used as it is, anything else is replaced by the
// array settled on. Side 0 has a single array, so its index is set to kNotSet. The result may be
// null, and callers must check it.
CUnitArray* CQorUnits::GetSideUnitArray(int side, int* arrayIndex) {
  // Stands in for the index when the caller passes null, so the code below can write through the
  // reference in either case.
  int none = qor::kNotSet;
  int& index = arrayIndex ? *arrayIndex : none;
  if (side == 0) {
    index = qor::kNotSet;
    return GetFriendlyUnits();
  }
  PlanList* plans = Plans(side);
  // The flag counts as well as the list: plans may still hold arrays while the flag is zero, and
  // those are not to be used.
  if (!plans || !*PlansFlag(side) || plans->empty()) return nullptr;
  const int count = static_cast<int>(plans->size());
  // With three arrays, 0 to 2 are kept, while -1 or 3 leads to a choice. The wizard takes the
  // first array without asking.
  if (index < 0 || index >= count) {
    index = WizardMode() ? 0 : ChooseUnitArray(side);
    if (index < 0 || index >= count) return nullptr;
  }
  return (*plans)[static_cast<size_t>(index)].get();
}

int CQorUnits::ChooseUnitArray(int side) {
  const PlanList* plans = Plans(side);
  if (!plans || plans->empty()) return qor::kNotSet;
  std::vector<std::string> names;
  // An empty slot still gets an entry, because the position chosen in the dialog is used directly
  // as the index into plans.
  for (const auto& list : *plans) names.push_back(list ? list->m_arrayName : std::string());
  const int chosen =
      qor::App().Choose(std::string("Select the ") + SideWord(side) + " unit array from the list", names, 0);
  return chosen >= 0 && chosen < static_cast<int>(names.size()) ? chosen : qor::kNotSet;
}

// ownIndex is skipped so that an array does not clash with its own name; -1 compares against all
// of them. Returns the first match, or -1.
int CQorUnits::FindUnitArrayName(int side, const std::string& name, int ownIndex) const {
  const PlanList* plans = Plans(side);
  if (!plans) return -1;
  for (size_t i = 0; i < plans->size(); ++i) {
    if (static_cast<int>(i) != ownIndex && (*plans)[i] && (*plans)[i]->m_arrayName == name)
      return static_cast<int>(i);
  }
  return -1;
}

// name carries the unit file in and may carry a database file out, for the caller to load. The
// loaded arrays change only after the last question is answered, so a false return leaves them as
// they were.
bool CQorUnits::OpenUnitArray(int side, CQorDatabase* db, CQorGameMap* map, std::string* name,
                              int* newIndex) {
  if (newIndex) *newIndex = qor::kNotSet;
  if (side < 0 || side > 2 || !name) return false;
  std::unique_ptr<CUnitArray> array;
  const bool inPlan = PlanOpen(side);
  std::string toRead = *name;
  for (;;) {
    // Each pass starts with a fresh array, so nothing of a refused file is carried into the next
    // one.
    array = std::make_unique<CUnitArray>();
    if (!LoadUnitFile(array.get(), toRead)) return false;
    if (inPlan || FindLoadedUnitFile(side, array->m_fileName) == -1) break;
    qor::AfxMessageBox("This Unit Array is already loaded.\nSelect another one.", "Error!");
    // Outside a plan the name given is empty, so the dialog asks again.
    toRead.clear();
  }
  if (db && db->m_fileName != array->m_auxName) {
    // Yes hands the array's database name back through name, No ties the array to the current
    // database instead, and any other answer gives up the load.
    switch (
        qor::AfxMessageBox("The database for the file you have loaded does not match the\ncurrent database.  "
                           "Do you wish to load the Unit Array's referenced\nDatabase File?",
                           "Warning!", qor::MsgButtons::YesNoCancel, qor::MsgIcon::Warning)) {
      case qor::MsgResult::Yes: *name = array->m_auxName; break;
      case qor::MsgResult::No: array->m_auxName = db->m_fileName; break;
      default: return false;
    }
  } else if (!db) {
    *name = array->m_auxName;
  }
  if (side == 0) {
    if (GetFriendlyUnits() &&
        qor::AfxMessageBox("Only one Friendly Unit Array may be loaded at a time.\nThis will destroy the "
                           "current Friendly Unit Array.\nDo you wish to continue?",
                           "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) != qor::MsgResult::Yes)
      return false;
    array->SetSideAll(0);
    SetFriendlyUnits(std::move(array));
  } else {
    PlanList& plans = *Plans(side);
    // Arrays left behind under a zero flag must go first. With two of them still there, the new
    // array would get index 2 instead of 0, and setting the flag would bring the old ones back
    // into use.
    if (!*PlansFlag(side)) plans.clear();
    *PlansFlag(side) = 1;
    array->SetSideAll(side);
    plans.push_back(std::move(array));
    if (newIndex) *newIndex = static_cast<int>(plans.size()) - 1;
  }
  if (db && map) StartUnits(0, map, db);
  return true;
}

// Read the result only as loaded or not loaded. A match with the friendly file gives 1, and an
// index found in the plans does not tell which side it belongs to. Side 0 gives -1 without a
// search, so the friendly load is never refused here.
int CQorUnits::FindLoadedUnitFile(int side, const std::string& fileName) const {
  if (side != 1 && side != 2) return -1;
  if (fileName == m_friendlyUnitFile) return 1;
  for (int s : {1, 2}) {
    const PlanList* plans = Plans(s);
    if (!*const_cast<CQorUnits*>(this)->PlansFlag(s)) continue;
    for (size_t i = 0; i < plans->size(); ++i) {
      if ((*plans)[i] && (*plans)[i]->m_fileName == fileName) return static_cast<int>(i);
    }
  }
  return -1;
}

// Appends to names without clearing it: the friendly file first, then those of side 1 and side 2.
void CQorUnits::ListUnitFileNames(std::vector<std::string>* names) const {
  if (!names) return;
  if (const CUnitArray* friendly = GetFriendlyUnits()) names->push_back(friendly->m_fileName);
  for (int side : {1, 2}) {
    if (!HasUnitsLoaded(side)) continue;
    for (const auto& list : *Plans(side)) {
      if (list) names->push_back(list->m_fileName);
    }
  }
}

bool CQorUnits::SaveUnitArray(int side, bool saveAs) {
  int index = qor::kNotSet;
  CUnitArray* array = GetSideUnitArray(side, &index);
  if (!array) return false;
  // A chosen name another loaded array uses is refused by the unit array's
  // own Save As, which belongs to the unit editors; until then the name is
  // written as chosen.
  if (!array->SaveAs(saveAs ? std::string() : array->m_fileName)) return false;
  if (side == 0) {
    // The name is read back from the array after the save, since saving under a chosen name may
    // have changed it.
    m_friendlyUnitFile = array->m_fileName;
  } else if (!PlanOpen(side)) {
    std::vector<std::string>& names = *PlanNames(side);
    // The names run parallel to the plans but can be shorter, as opening an array adds no name.
    // With one name and index 3 the list grows to four, leaving slots 1 and 2 empty.
    if (static_cast<int>(names.size()) <= index) names.resize(static_cast<size_t>(index) + 1);
    names[static_cast<size_t>(index)] = array->m_fileName;
  }
  return true;
}

// Removes without asking and does not relink carriers; DeleteUnitArray does both around this call.
// For side 0 arrayIndex is ignored.
void CQorUnits::CloseUnitArray(int side, int arrayIndex) {
  if (side == 0) {
    if (!GetFriendlyUnits()) return;
    m_friendlyUnits.reset();
    m_friendlyPresent = 0;
    m_friendlyUnitFile.clear();
    return;
  }
  PlanList* plans = Plans(side);
  if (!plans || !*PlansFlag(side) || arrayIndex < 0 || arrayIndex >= static_cast<int>(plans->size())) return;
  // Later arrays move down one place: after removing index 1 of three, the former 2 is found at 1,
  // so indices held elsewhere go stale.
  plans->erase(plans->begin() + arrayIndex);
  if (plans->empty()) *PlansFlag(side) = 0;
  std::vector<std::string>& names = *PlanNames(side);
  // The name has to leave from the same position, or the names after it would belong to the wrong
  // arrays. The size check covers a name list shorter than the plans.
  if (!PlanOpen(side) && arrayIndex < static_cast<int>(names.size())) names.erase(names.begin() + arrayIndex);
}

bool CQorUnits::DeleteUnitArray(int side) {
  // Starting from kNotSet lets GetSideUnitArray pick the array, and the index it writes back is
  // the one closed below.
  int index = qor::kNotSet;
  if (!GetSideUnitArray(side, &index)) return false;
  if (qor::AfxMessageBox("Are you sure you want to delete this Unit Array?", "Confirm",
                         qor::MsgButtons::YesNo, qor::MsgIcon::Question) != qor::MsgResult::Yes)
    return false;
  CloseUnitArray(side, index);
  // Carriers that named a unit of the removed array name nothing now.
  RelinkCarriers();
  return true;
}
