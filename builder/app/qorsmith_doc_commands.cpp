// The document's menu commands over its components: the steps they share,
// and the Unit, Obstacle, Hole, Environment, Mission, OPORD, Actions and
// View commands whose operations the components carry.
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "model/battlefield/environment.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"

namespace {

// Present: the flag set and the object there.
bool HasComponentObject(const CQorsmithDoc& doc, CQorDoc::Component c) {
  // The getters return pointers, so a null one becomes false here. kCount stands for no component
  // and leaves the switch for the false below.
  switch (c) {
    case CQorDoc::kGameMap: return doc.GetGameMap();
    case CQorDoc::kDatabase: return doc.GetDatabase();
    case CQorDoc::kUnits: return doc.GetUnits();
    case CQorDoc::kObstacles: return doc.GetObstacles();
    case CQorDoc::kHoles: return doc.GetHoles();
    case CQorDoc::kOpord: return doc.GetOpord();
    case CQorDoc::kEnvironment: return doc.GetEnvironmentComponent();
    case CQorDoc::kMissions: return doc.GetMissions();
    case CQorDoc::kCount: break;
  }
  return false;
}

}  // namespace

// A database alone is not enough: its pieces must be loaded, both lists must exist and the vehicle
// list must hold at least one entry. The pointer tests come first because IsEmpty is called
// through the vehicle list.
bool CQorsmithDoc::HasVehicleData() const {
  const CQorDatabase* db = GetDatabase();
  return db && db->ArePiecesLoaded() && db->GetPieceList() && db->GetVehicleList() &&
         !db->GetVehicleList()->IsEmpty();
}

// Runs a command as a fixed sequence: reset, needs, question, creation, call, clean-up, marking. A
// command passes its operation as a function, which is called at most once and before this
// returns, so it may use the components named in needs without testing them again.
bool CQorsmithDoc::RunCommand(const CommandSteps& steps, const std::function<bool()>& call) {
  if (steps.resetView) ResetViewTools();
  // A missing component ends the command before the question is asked and before the modified flag
  // is considered, so even Modified::kAlways leaves the document unmarked. The view tools may
  // already have been reset by then.
  for (Component c : steps.needs)
    if (!HasComponentObject(*this, c)) return false;
  // A negative create names no component and counts as present, so confirmOnlyWhenPresent cannot
  // suppress the question for such a command. With a component named and absent, that flag skips
  // the question.
  const bool present = steps.create < 0 || IsPresent(static_cast<Component>(steps.create));
  if (!steps.confirm.empty() && (present || !steps.confirmOnlyWhenPresent) &&
      qor::App().MessageBox(steps.confirm, "Warning", qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) !=
          qor::MsgResult::Ok)
    return false;
  // Creation waits until the question is answered, so a cancelled command leaves no new component
  // behind. The result is kept because the clean-up after a failed call has to know whether the
  // component came from this run.
  const bool made = steps.create >= 0 && MakeComponent(static_cast<Component>(steps.create));
  const bool ok = call();
  if (!ok && steps.create >= 0) DropIfMade(static_cast<Component>(steps.create), made);
  // Modified::kAlways marks the document even when the call returned false, but the early returns
  // above skip this step.
  if (steps.modified == Modified::kAlways || (ok && steps.modified == Modified::kOnSuccess))
    SetModifiedFlag(true);
  // A changed database can leave the units out of step with it, so they are revalidated first and
  // rebound afterwards. Without units there is nothing to bring up to date.
  if (ok && steps.databaseChanged && GetUnits()) {
    RevalidateUnits();
    Rebind();
  }
  return ok;
}

// --- Unit ----------------------------------------------------------------------------------------

bool CQorsmithDoc::OnUnitArrayNewList(int side) {
  // The service marks the document itself; the enemy form marks it even
  // when no array was made, as it always has.
  CommandSteps steps;
  steps.resetView = true;
  steps.modified = side == 1 ? Modified::kAlways : Modified::kNever;
  // No needs are listed, so this step sequence does not itself stop the call when the units
  // component is absent.
  return RunCommand(steps, [this, side] { return NewSideUnitArray(side); });
}

bool CQorsmithDoc::OnUnitArrayEdit(int side) {
  CommandSteps steps;
  steps.needs = {kUnits};
  // m_units can be used directly because kUnits is in needs and RunCommand has tested it before
  // calling this function.
  return RunCommand(steps, [this, side] { return m_units->RenameUnitArray(side); });
}

bool CQorsmithDoc::OnUnitArraySave(int side, bool saveAs) {
  CommandSteps steps;
  steps.resetView = true;
  steps.needs = {kUnits};
  return RunCommand(steps, [this, side, saveAs] { return m_units->SaveUnitArray(side, saveAs); });
}

bool CQorsmithDoc::OnUnitSave(bool saveAs) {
  // Save As runs without the presence test of Save; both need the two
  // components to do anything at all.
  if (!saveAs && (!GetDatabase() || !GetUnits())) return false;
  // Save As reaches this reset even when a component is missing and the next line then ends the
  // command. Plain Save has already left in that case, with the view tools untouched.
  ResetViewTools();
  if (!GetDatabase() || !GetUnits()) return false;
  // The database is written under its current name for both Save and Save As. It goes first, so a
  // failed write stops the command before the units are changed or saved.
  if (!m_database->SaveAs(m_database->m_fileName)) return false;
  // The file name is read after the database save, and the units receive it before they are
  // written themselves. The task organisation is stored at this point for the same reason:
  // SaveFileSet has to come last.
  m_units->SetDatabaseName(m_database->m_fileName);
  StoreTaskOrganisation();
  return m_units->SaveFileSet(saveAs ? std::string() : m_units->GetOwnFileName());
}

bool CQorsmithDoc::OnHierarchyNewList(int side, bool empty) {
  CommandSteps steps;
  // The database is needed as well as the units because NewHierarchy is handed it. With both
  // present the document is marked modified even if no hierarchy results.
  steps.needs = {kDatabase, kUnits};
  steps.modified = Modified::kAlways;
  return RunCommand(steps, [this, side, empty] { return m_units->NewHierarchy(side, GetDatabase(), empty); });
}

bool CQorsmithDoc::OnHierarchySave(int side, bool saveAs) {
  CommandSteps steps;
  steps.resetView = true;
  steps.needs = {kUnits};
  return RunCommand(steps, [this, side, saveAs] { return m_units->SaveHierarchy(side, saveAs); });
}

bool CQorsmithDoc::OnAIOrdersSave(bool saveAs) {
  CommandSteps steps;
  steps.needs = {kUnits};
  return RunCommand(steps, [this, saveAs] { return m_units->SaveOrderSOPList(saveAs); });
}

bool CQorsmithDoc::OnAIOrdersDelete() {
  CommandSteps steps;
  steps.needs = {kUnits};
  // This goes to the DeleteAIOrder of the units component, whereas DeleteSopAIOrder calls the one
  // of the SOP list itself.
  return RunCommand(steps, [this] { return m_units->DeleteAIOrder(); });
}

bool CQorsmithDoc::OnFormationsSave(bool saveAs) {
  CommandSteps steps;
  steps.needs = {kUnits};
  return RunCommand(steps, [this, saveAs] { return m_units->SaveFormationTemplates(saveAs); });
}

// --- Obstacle and Hole -----------------------------------------------------------------------------

bool CQorsmithDoc::OnObstacleArraySave(int side, bool saveAs) {
  CommandSteps steps;
  steps.needs = {kObstacles};
  return RunCommand(steps, [this, side, saveAs] { return m_obstacles->SaveSideFile(side, saveAs); });
}

bool CQorsmithDoc::OnObstacleSave(bool saveAs) {
  // The whole list marks the document modified whatever the save did.
  CommandSteps steps;
  steps.needs = {kObstacles};
  steps.modified = Modified::kAlways;
  // The own file name is read inside the function, so m_obstacles is not touched until RunCommand
  // has found the component present.
  return RunCommand(
      steps, [this, saveAs] { return m_obstacles->SaveAll(saveAs ? "" : m_obstacles->m_ownFileName); });
}

bool CQorsmithDoc::OnHoleArraySave(int side, bool saveAs) {
  CommandSteps steps;
  steps.needs = {kHoles};
  return RunCommand(steps, [this, side, saveAs] { return m_holes->SaveSideFile(side, saveAs); });
}

bool CQorsmithDoc::OnHoleSave(bool saveAs) {
  CommandSteps steps;
  steps.needs = {kHoles};
  steps.modified = Modified::kAlways;
  return RunCommand(steps, [this, saveAs] { return m_holes->SaveAll(saveAs ? "" : m_holes->m_ownFileName); });
}

// --- Environment -----------------------------------------------------------------------------------

bool CQorsmithDoc::OnEnvironmentOpen() {
  // The question is asked just when an environment is there to lose. Any answer but OK leaves the
  // document as it was.
  if (GetEnvironmentComponent() &&
      qor::App().MessageBox(
          "You are about to destroy the currently loaded Environment.\nDo you want to continue?", "Warning",
          qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
    return false;
  // A name that never opens makes the loader ask with its open dialog.
  auto opened = std::make_unique<CQorEnvironment>();
  // Loading goes into a separate object, so a failed load keeps the current environment and its
  // rules in force.
  if (!opened->LoadFile("*.env")) return false;
  // The assignment destroys the previous environment. The presence flag is set along with the
  // pointer because a component counts as present when both are there.
  m_environment = std::move(opened);
  m_present[kEnvironment] = 1;
  // The old environment's rules must not outlive it: the settings start
  // from their defaults before the new rules apply.
  qor::App().ApplyDismountRadiusRule(nullptr);
  qor::App().State().gameYear.clear();
  // The new rules must follow the resets above. In the other order the resets would wipe out what
  // the new environment has just set.
  m_environment->ApplyDismountRadiusRule();
  m_environment->ApplyGameYearRule();
  // The units' markers and the overview follow in the window layer.
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::OnEnvironmentSave(bool saveAs) {
  CommandSteps steps;
  steps.needs = {kEnvironment};
  steps.modified = Modified::kAlways;
  return RunCommand(steps,
                    [this, saveAs] { return m_environment->SaveAs(saveAs ? "" : m_environment->m_name); });
}

// --- Mission ---------------------------------------------------------------------------------------

bool CQorsmithDoc::OnMissionOpenList() {
  if (GetMissions() &&
      qor::App().MessageBox(
          "You are about to destroy the currently loaded Missions.\nDo you want to continue?", "Warning",
          qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
    return false;
  auto opened = std::make_unique<CQorMissions>();
  // The list is opened in a separate object, so a failure here leaves the loaded missions and the
  // modified flag alone.
  if (!opened->OpenList()) return false;
  m_missions = std::move(opened);
  m_present[kMissions] = 1;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::OnMissionOpen(int side) {
  CommandSteps steps;
  // RunCommand makes the missions component if there is none, which lets m_missions be used in the
  // call. If OpenMission then fails, a component made for it is dropped again, while one that was
  // there before stays.
  steps.create = kMissions;
  return RunCommand(steps, [this, side] { return m_missions->OpenMission(side); });
}

bool CQorsmithDoc::OnMissionEditFileNames() {
  CommandSteps steps;
  steps.needs = {kMissions};
  return RunCommand(steps, [this] { return EditMissionFileNames(); });
}

bool CQorsmithDoc::OnMissionSaveAll(bool saveAs) {
  CommandSteps steps;
  steps.needs = {kMissions};
  steps.modified = Modified::kAlways;
  return RunCommand(steps,
                    [this, saveAs] { return m_missions->SaveAll(saveAs ? "" : m_missions->m_fileName); });
}

bool CQorsmithDoc::OnMissionSave(int side, bool saveAs) {
  CommandSteps steps;
  steps.needs = {kMissions};
  return RunCommand(steps, [this, side, saveAs] { return m_missions->SaveMission(side, saveAs); });
}

// --- OPORD -----------------------------------------------------------------------------------------

bool CQorsmithDoc::OnOpordOrderOpen() {
  CommandSteps steps;
  // As with a single mission, the component is created on demand and given up again if the order
  // is not opened.
  steps.create = kOpord;
  return RunCommand(steps, [this] { return m_opord->OpenOrder(); });
}

bool CQorsmithDoc::OnOpordOrderSave(bool saveAs) {
  CommandSteps steps;
  steps.needs = {kOpord};
  return RunCommand(steps, [this, saveAs] { return m_opord->SaveOrder(saveAs); });
}

bool CQorsmithDoc::OnOpordGraphicsSave(int slot, bool saveAs) {
  CommandSteps steps;
  steps.needs = {kOpord};
  return RunCommand(steps, [this, slot, saveAs] { return m_opord->SaveGraphics(slot, saveAs); });
}

bool CQorsmithDoc::OnOpordSave(bool saveAs) {
  CommandSteps steps;
  steps.needs = {kOpord};
  steps.modified = Modified::kAlways;
  return RunCommand(steps, [this, saveAs] { return m_opord->SaveAll(saveAs ? "" : m_opord->m_fileName); });
}

// --- Actions and View ------------------------------------------------------------------------------

bool CQorsmithDoc::OnFireMissionLog(int side) {
  // The command does without RunCommand and leaves the modified flag alone. True means that the
  // log was requested, since no result of showing it is looked at.
  if (!GetUnits() || !GetGameMap()) return false;
  m_units->ShowFireMissionLog(side, m_gameMap.get(), m_fireMissions.get());
  return true;
}

bool CQorsmithDoc::OnHierarchyTree(int side) {
  // The side needs both units and a hierarchy of its own. Those two tests go through m_units, so
  // they have to follow the check that the component exists.
  if (!GetDatabase() || !GetUnits() || !m_units->HasUnits(side) || !m_units->HasHierarchy(side)) return false;
  return m_units->ShowHierarchyTree(side, m_database->GetPieceList()) != 0;
}
