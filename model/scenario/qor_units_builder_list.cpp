// The Edit Unit List dialog's names applied to the units component: what the
// user removed or renamed is offered for saving and goes, what the user
// named anew is loaded, and what kept its name stays as it is.
#include <algorithm>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

namespace {

// True only for Yes. There is no Cancel: any other answer means that the caller goes on without
// saving.
bool SaveFirst(const std::string& text) {
  return qor::AfxMessageBox(text, "Question", qor::MsgButtons::YesNo, qor::MsgIcon::Question) ==
         qor::MsgResult::Yes;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Returns a reference, so callers can clear the flag through it as well as read it. Any side other
// than 1 lands on the neutral flag, so side 0 has to be kept out by the caller.
bool& PlanOpenFlag(int side) {
  qor::AppState& state = qor::App().State();
  return side == 1 ? state.enemyPlanOpen : state.neutralPlanOpen;
}

}  // namespace

// The names are copied out, so editing the result changes nothing here until it is handed to
// ApplyUnitListNames.
qor::UnitListNames CQorUnits::GetUnitListNames() const {
  qor::UnitListNames names;
  names.friendlyFile = m_friendlyUnitFile;
  names.enemyFiles = m_enemyPlanFiles;
  names.neutralFiles = m_neutralPlanFiles;
  names.templateFile = m_templateFile;
  names.sopFile = m_sopFile;
  for (int side : {0, 1, 2}) names.hierarchyFiles[side] = m_hierarchyFiles[side];
  return names;
}

// Compares each recorded name with the wanted one and works in a fixed order: friendly, enemy and
// neutral arrays, templates, SOP list, hierarchies. The order matters at the end, because removing
// an enemy or neutral array clears that side's open-plan flag, which the hierarchy step then
// reads.
void CQorUnits::ApplyUnitListNames(const qor::UnitListNames& names, CQorDatabase* db) {
  const std::string dbName = db ? db->m_fileName : std::string();
  // 1. The friendly array.
  bool kept = GetFriendlyUnits() && m_friendlyUnitFile == names.friendlyFile;
  // An array that is loaded but recorded under another name than the wanted one is closed. The
  // database name is put into the array before saving, so that it belongs to what is written.
  if (GetFriendlyUnits() && !kept) {
    if (SaveFirst("The current Friendly Unit Array will be deleted.\nDo you wish to save it first?")) {
      m_friendlyUnits->m_auxName = dbName;
      m_friendlyUnits->SaveAs(m_friendlyUnits->m_fileName);
    }
    CloseUnitArray(0, qor::kNotSet);
  }
  // An empty wanted name means that the user removed the array, so nothing is loaded in its place.
  if (!kept && !names.friendlyFile.empty()) {
    auto read = std::make_unique<CUnitArray>();
    // The file is read into a fresh array that is installed only on success; a failed read leaves
    // the side without a friendly array.
    if (LoadUnitFile(read.get(), names.friendlyFile)) {
      read->SetSideAll(0);
      SetFriendlyUnits(std::move(read));
    }
  }
  // 2 and 3. The enemy and neutral arrays, by their recorded names.
  for (int side : {1, 2}) {
    const std::vector<std::string>& wanted = side == 1 ? names.enemyFiles : names.neutralFiles;
    const char* text = side == 1
                           ? "A current Enemy Unit Array will be deleted.\nDo you wish to save it first?"
                           : "A current Neutral Unit Array will be deleted.\nDo you wish to save it first?";
    // A copy, because the loop below shortens the recorded list while it still needs the old names
    // and positions. The loading loop also uses it to tell which names were there before.
    const std::vector<std::string> current = *PlanNames(side);
    // Runs from the end so that a removal does not shift the positions still to be visited. With
    // A, B, C recorded and A, C, D wanted, index 2 stays, index 1 is closed, index 0 stays, and D
    // is then loaded behind them.
    for (int i = static_cast<int>(current.size()) - 1; i >= 0; --i) {
      if (Contains(wanted, current[static_cast<size_t>(i)])) continue;
      // A name can be recorded without an array behind it; then there is nothing to save, and only
      // the name is taken out below.
      CUnitArray* array = HasUnitsLoaded(side) ? GetPlan(side, i) : nullptr;
      if (array && SaveFirst(text)) {
        array->m_auxName = dbName;
        array->SaveAs(array->m_fileName);
      }
      PlanOpenFlag(side) = false;
      if (array) {
        CloseUnitArray(side, i);
      } else {
        PlanNames(side)->erase(PlanNames(side)->begin() + i);
      }
    }
    for (const std::string& name : wanted) {
      // Names that were recorded before are passed over, so a kept array is not read a second
      // time.
      if (name.empty() || Contains(current, name)) continue;
      auto read = std::make_unique<CUnitArray>();
      if (!LoadUnitFile(read.get(), name)) continue;
      read->SetSideAll(side);
      // While the side's flag is not set, whatever the list holds does not count as loaded. It is
      // cleared first, so that the new array does not land behind leftovers.
      if (!*PlansFlag(side)) Plans(side)->clear();
      Plans(side)->push_back(std::move(read));
      *PlansFlag(side) = 1;
      // Array and name are appended together, and only after a successful read, to keep positions
      // in the two lists matching.
      PlanNames(side)->push_back(name);
    }
  }
  // 4. Formation templates.
  kept = m_templatesPresent && m_templateFile == names.templateFile;
  if (m_templatesPresent && !kept) {
    if (SaveFirst("The current Formation Template Array will be deleted.\nDo you wish to save it first?"))
      m_templates->SaveAs(m_templates->m_fileName);
    CloseFormationTemplates();
  }
  // Loaded only after the old templates are closed. If the file cannot be read, the side effects
  // above stand and no templates are present.
  if (!kept && !names.templateFile.empty()) {
    auto read = std::make_unique<CFormationTemplateArray>();
    if (LoadFormationTemplateFile(read.get(), names.templateFile)) SetFormationTemplates(std::move(read));
  }
  // 5. The order SOP list.
  kept = m_sopPresent && m_sopFile == names.sopFile;
  if (m_sopPresent && !kept) {
    if (SaveFirst("The current Order SOP List will be deleted.\nDo you wish to save it first?"))
      m_sopList->SaveAs(m_sopList->m_sopFileName);
    CloseOrderSOPList();
  }
  if (!kept && !names.sopFile.empty()) {
    auto read = std::make_unique<CUnitOrderArray>();
    if (LoadOrderSOPFile(read.get(), names.sopFile)) SetOrderSOPList(std::move(read));
  }
  // 6 to 8. The hierarchies; an open plan's hierarchy is replaced without
  // the question, and the name is recorded either way.
  static const char* const kHierarchyText[3] = {
      "The current Friendly Hierarchy Array will be deleted.\nDo you wish to save it first?",
      "The current Enemy Hierarchy Array will be deleted.\nDo you wish to save it first?",
      "The current Neutral Hierarchy Array will be deleted.\nDo you wish to save it first?"};
  // An unchanged name is left alone, whether or not its hierarchy is loaded.
  for (int side : {0, 1, 2}) {
    const std::string& wanted = names.hierarchyFiles[side];
    if (wanted == m_hierarchyFiles[side]) continue;
    // Read here and not earlier, since the flag may have been cleared above. For side 0 it is
    // false, so the friendly hierarchy always takes the path with the question.
    const bool inPlan = side != 0 && PlanOpenFlag(side);
    if (!inPlan && HasHierarchy(side)) {
      if (SaveFirst(kHierarchyText[side])) m_hierarchies[side]->SaveAs(m_hierarchies[side]->m_fileName);
      m_hierarchies[side].reset();
      m_hierarchyPresent[side] = 0;
      m_hierarchyFiles[side].clear();
    }
    if (!wanted.empty()) {
      std::unique_ptr<CHierarchyArray> read;
      // Replaces the hierarchy only after a good read. With a plan open, a failed read or an empty
      // name therefore leaves the plan's hierarchy in place.
      if (LoadHierarchyPackage(read, wanted) && read) {
        read->SetSide(side);
        m_hierarchies[side] = std::move(read);
        m_hierarchyPresent[side] = 1;
      }
    }
    m_hierarchyFiles[side] = wanted;
  }
}
