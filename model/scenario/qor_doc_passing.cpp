// Units, obstacles and holes handed to another player of a session, and
// those handed to this player.
#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_messages.h"

// Hands units, obstacles or holes to another player and takes in those another player hands over.
// Both directions refuse while a pass is running, leave the transfer itself to the component
// concerned, and treat the document as changed only when something was really passed or taken.
// Then the view's tool modes end first, AfterChange(true) follows, and the view is refreshed last.
int CQorDoc::PassObjectsToPlayer(int playerNumber, bool units, bool obstacles, bool holes,
                                 const CTaskOrgArray* selection) {
  if (playerNumber < 0 || !selection || IsPassRunning()) return 0;
  if (GetUnits() && GetHoles() && GetDatabase()) m_holes->AssignUnitsToHoles(m_units.get(), GetDatabase());
  int passed = 0;
  // The flags are ranked, not combined: with units and holes both set, only the units branch runs
  // and passed counts nothing for the holes.
  if (units) {
    if (GetUnits()) passed = m_units->PassUnitsToPlayer(playerNumber, selection);
  } else if (obstacles) {
    if (GetObstacles()) passed = m_obstacles->PassObstaclesToPlayer(playerNumber, selection, GetGameMap());
  } else if (holes) {
    if (GetHoles()) passed = m_holes->PassHolesToPlayer(playerNumber, selection, GetGameMap());
  }
  if (passed) {
    // The view's modes end (a selection or mode may name what left), the
    // holes take their occupants again, and the view shows the change.
    if (m_view) m_view->CancelToolModes();
    AfterChange(true);
    if (m_view) m_view->Refresh();
  }
  return passed;
}

bool CQorDoc::ReceivePassedObjects(int type, const uint8_t* bytes, size_t length,
                                   const std::string& senderName) {
  if (IsPassRunning()) return false;
  CSyncPassMessage pass(CSyncPassMessage::KindOfType(type));
  if (!pass.Unpack(bytes, length)) return false;
  // A sender name given by the caller wins; the one packed in the message serves only when that is
  // empty.
  const std::string& name = senderName.empty() ? pass.m_sender : senderName;
  bool taken = false;
  switch (pass.m_kind) {
    case CSyncPassMessage::kObstacles:
      if (!GetObstacles() || !GetGameMap() || !m_obstacles->GetGlobalMap()) return false;
      m_obstacles->ReceiveObstacles(name, pass.m_objects, false, GetGameMap());
      taken = !pass.m_objects.empty();
      break;
    case CSyncPassMessage::kHoles:
      if (!GetHoles() || !GetGameMap() || !m_holes->GetGlobalMap()) return false;
      m_holes->ReceiveHoles(name, pass.m_objects, false, GetGameMap());
      taken = !pass.m_objects.empty();
      break;
    default:
      if (!GetUnits()) return false;
      // Units count as taken only when TakePassedUnits answers more than 0, whereas obstacles and
      // holes count as soon as the message lists an object.
      taken = m_units->TakePassedUnits(name, pass.m_names, pass.m_values, pass.m_objects, false) > 0;
      break;
  }
  if (taken) {
    if (m_view) m_view->CancelToolModes();
    AfterChange(true);
    if (m_view) m_view->Refresh();
  }
  return taken;
}
