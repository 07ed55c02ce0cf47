// The document's thin services to the view's drawing and data tip and to the
// application: each checks the components it needs and forwards.

#include "common/app_services.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/smoke.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org_array.h"
#include "model/orders/order.h"
#include "model/orders/order_services.h"
#include "model/scenario/force_symbol_memo.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace {

// The radius of the sight fan of a point that is not a unit's.
constexpr int kPointSightRadius = 400;

}  // namespace

// --- drawing ---------------------------------------------------------------------------------------

void CQorDoc::DrawUnits(int toggleBit, int flags, bool drawFriendly) {
  // The getter is the test and the member is the pointer it vouches for; the map and the database
  // are passed on as their getters return them.
  if (GetUnits()) m_units->DrawUnits(GetGameMap(), GetDatabase(), toggleBit, flags, drawFriendly);
}

void CQorDoc::DrawDestroyedMarkers(int mode, float scale) {
  if (GetUnits()) m_units->DrawDestroyedMarkers(mode, scale, GetDatabase(), GetGameMap());
}

void CQorDoc::DrawSelection(CTaskOrgArray* selection, bool units, bool platoons, bool companies) {
  if (GetUnits() && selection)
    m_units->DrawSelection(GetDatabase(), GetGameMap(), selection, units, platoons, companies);
}

int CQorDoc::DrawFriendlyPaths(bool paths, int status, bool companyPaths) {
  // Without units or a map the caller's status comes back unchanged, so a value carried from one
  // drawing call to the next is not lost.
  if (!GetUnits() || !GetGameMap()) return status;
  return m_units->DrawSelectionPaths(m_gameMap.get(), paths, status, companyPaths);
}

void CQorDoc::DrawHierarchies(bool graphicMode, bool platoons, bool companies, float scale, int stateBit,
                              int drawFlags) {
  if (GetUnits())
    m_units->DrawHierarchies(graphicMode, platoons, companies, scale, stateBit, drawFlags, GetDatabase(),
                             GetGameMap());
}

void CQorDoc::DrawLinesOfSight(CTaskOrgArray* selection, bool drawLimits, bool limitFan, bool weaponRanges) {
  if (GetUnits() && selection)
    m_units->DrawLinesOfSight(selection, GetDatabase(), GetGameMap(), drawLimits, limitFan, weaponRanges);
}

void CQorDoc::DrawDetectionLines(int unit, int plan, int side) {
  if (!GetUnits() || !GetGameMap()) return;
  // A unit is addressed by its index, its plan and its side together. A lookup that yields null
  // draws nothing.
  if (CUnit* u = m_units->GetUnit(unit, plan, side)) u->DrawDetectionLines(m_units.get(), m_gameMap.get());
}

void CQorDoc::DrawUnitLine(float x, float y, int unit, int plan, int side, bool drawLimits, bool limitFan,
                           bool weaponRanges) {
  if (!GetGameMap()) return;
  // An unset unit index means a bare map point: the fan is drawn at x, y and the three flags play
  // no part. This is tested before the units are asked for, so a point's fan needs a map but no
  // units. With a unit index it is the other way round: the flags count and x, y are ignored.
  if (unit == qor::kNotSet) {
    m_gameMap->DrawSightFan(x, y, kPointSightRadius, qor::kNotSet);
    return;
  }
  CUnit* u = GetUnits() ? m_units->GetUnit(unit, plan, side) : nullptr;
  if (u) u->DrawLineOfSight(GetDatabase(), m_gameMap.get(), drawLimits, limitFan, weaponRanges);
}

void CQorDoc::DrawFireMissions() {
  // Having a fire mission array is not enough: it is drawn here only while the owned flag is set
  // as well.
  if (m_fireMissions && m_fireMissionsOwned) m_fireMissions->Draw(GetGameMap(), GetDatabase());
}

void CQorDoc::DrawFireMissionsOfSelection(CTaskOrgArray* selection) {
  if (!GetUnits() || !selection) return;
  for (int i = 0; i < selection->GetSize(); ++i) {
    const CTaskOrg* entry = selection->GetAt(i);
    // Platoon and company entries are passed over, since they carry no unit index to look up. The
    // side comes from the selection as a whole, not from the entry.
    if (!entry || entry->IsHierarchyKind()) continue;
    if (CUnit* u = m_units->GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, selection->m_side))
      u->DrawFireMissions(GetDatabase(), GetGameMap());
  }
}

void CQorDoc::DrawUnitFireMissions(int unit, int plan, int side) {
  CUnit* u = GetUnits() ? m_units->GetUnit(unit, plan, side) : nullptr;
  if (u) u->DrawFireMissions(GetDatabase(), GetGameMap());
}

void CQorDoc::DrawRangeRingForUnit(int unit, int plan, int side, int flags, float radius) {
  CUnit* u = GetUnits() ? m_units->GetUnit(unit, plan, side) : nullptr;
  // The map is tested here because it is passed by its member pointer, while the database goes
  // along as its getter returns it.
  if (u && GetGameMap()) u->DrawRangeRing(flags, m_gameMap.get(), GetDatabase(), radius);
}

void CQorDoc::DrawIndirectFireRangeForUnit(int unit, int plan, int side, int flags) {
  CUnit* u = GetUnits() ? m_units->GetUnit(unit, plan, side) : nullptr;
  if (u && GetGameMap()) u->DrawIndirectFireRange(flags, m_gameMap.get(), GetDatabase());
}

void CQorDoc::DrawHoles() {
  if (GetHoles()) m_holes->DrawHoles(GetUnits(), GetGameMap());
}

void CQorDoc::DrawFriendlyObstacles() {
  if (GetObstacles()) m_obstacles->DrawFriendlyObstacles(GetGameMap());
}

void CQorDoc::DrawOtherObstacles() {
  if (GetObstacles()) m_obstacles->DrawOtherObstacles(GetGameMap());
}

void CQorDoc::DrawOverlay(int slot) {
  // The overlays are drawn over the map's picture only.
  if (!GetGameMap() || !GetOpord() || !m_gameMap->GetElevationMap()) return;
  // The slot picks the overlay and is also passed to its drawing. A slot for which the order holds
  // no overlay draws nothing.
  if (CGraphicArray* overlay = m_opord->GetOverlay(slot)) overlay->Draw(m_gameMap.get(), slot);
}

void CQorDoc::DrawSmoke() {
  if (m_smoke && GetGameMap()) m_smoke->Draw(m_gameMap.get());
}

void CQorDoc::DrawPendingAIOrderData() {
  if (GetUnits()) m_units->DrawPendingAIOrderData(GetGameMap(), GetDatabase());
}

// --- texts and queries -----------------------------------------------------------------------------------

int CQorDoc::GetUnitOrPlatoonState(int unit, int plan, int side, const std::string& platoon) {
  // Without units the answer is 1, not 0, so a caller that tests for nonzero gets a yes.
  if (!GetUnits()) return 1;
  return m_units->IsUnitOrPlatoonGrounded(platoon, unit, plan, side);
}

std::string CQorDoc::GetUnitTipText(int vx, int vy, bool includeFriendly, bool platoons, bool companies,
                                    COLORREF* colour) {
  // The background colour is written before the first return, so the caller has a usable colour
  // even when the text is empty. The units receive the same pointer and can put their own colour
  // in its place. A null pointer is allowed here and skips the default.
  if (colour) *colour = qor::App().GetTipBackgroundColour();
  if (!GetUnits()) return std::string();
  return m_units->GetUnitTipText(vx, vy, GetDatabase(), includeFriendly, platoons, companies, colour);
}

std::string CQorDoc::GetDestroyedUnitText(int vx, int vy, COLORREF* colour) {
  // Same order as in the unit tip: default colour first, then the possible early return with an
  // empty text.
  if (colour) *colour = qor::App().GetTipBackgroundColour();
  if (!GetUnits()) return std::string();
  return m_units->GetDestroyedUnitText(vx, vy, GetDatabase(), colour);
}

std::string CQorDoc::GetObstacleTipText(float x, float y) {
  if (!GetObstacles()) return std::string();
  return m_obstacles->GetObstacleTipText(x, y, GetGameMap());
}

int CQorDoc::GetMapSize(CRect* out) {
  // On a 0 from this test the rectangle has not been written, so the caller must check the result
  // before using it.
  if (!GetGameMap() || !out) return 0;
  return m_gameMap->GetMapRect(out);
}

bool CQorDoc::IsScenarioMapNamed() const {
  const CQorGameMap* map = GetGameMap();
  // A map object alone does not count. One name is enough: a map with an elevation name but no
  // colour tile name still gives true.
  return map && (!map->m_colourTileName.empty() || !map->m_elevationName.empty());
}

bool CQorDoc::HasSideUnits(int side) const { return GetUnits() && m_units->HasUnits(side); }

void CQorDoc::RebuildSmokeMarkers() {
  // Smoke is tested by its member, as in DrawSmoke, and the markers are rebuilt against the
  // current map; without a map the call does nothing.
  if (m_smoke && GetGameMap()) m_smoke->CreateAllMarkers(m_gameMap.get());
}

void CQorDoc::RebuildObstacleMarkers() {
  if (GetObstacles() && GetGameMap()) m_obstacles->CreateAllMarkers(m_gameMap.get());
}

void CQorDoc::UpdateUnitLabels(bool symbols) {
  if (!GetUnits()) return;
  // Every unit's label asks for its side's symbol name.
  const qor::ScopedForceSymbolMemo names;
  // The memo object is not mentioned again: what counts is that it lives across this call and ends
  // with the function, so it must stay declared before it.
  m_units->UpdateUnitLabels(symbols, GetDatabase());
}

void CQorDoc::SetMarkerScale(float scale) {
  if (GetUnits()) m_units->SetMarkerScale(scale);
}

// --- services to the application -------------------------------------------------------------------------

std::string CQorDoc::GetScenarioTitle() {
  // The missions' own name has priority. An empty one does not end the search but falls through to
  // the order, whose mission name is returned even if it is empty too. With neither source the
  // title is an empty string.
  if (CQorMissions* missions = GetMissions()) {
    std::string name = missions->GetMissionName();
    if (!name.empty()) return name;
  }
  if (CQorOpord* opord = GetOpord()) {
    if (const COrder* order = opord->GetOrder()) return order->m_missionName;
  }
  return std::string();
}

int CQorDoc::AssignAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node) {
  if (!GetUnits()) return 0;
  // The order reaches the components through a service bundle filled at this moment. The document
  // is then marked as modified whatever number comes back, and that number is passed to the caller
  // unchanged.
  const int took = m_units->AssignPendingAIOrder(order, node, Services());
  SetModifiedFlag(true);
  return took;
}

int CQorDoc::AssignAndStartAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node) {
  if (!GetUnits()) return 0;
  const int took = m_units->AssignAndStartPendingAIOrder(order, node, Services());
  // The view is refreshed after the order has been assigned and started, so that it redraws the
  // new state and not the old one.
  qor::App().RefreshActiveView();
  SetModifiedFlag(true);
  return took;
}

void CQorDoc::TakeAIOrderMapInput(const std::string& name) {
  // The input goes to the units by name, with fresh services. The modified flag is not touched at
  // this point.
  if (GetUnits()) m_units->TakeAIOrderMapInput(name, Services());
}

void CQorDoc::CancelAIOrderInput() {
  if (GetUnits()) m_units->CancelAIOrderInput();
}

std::string CQorDoc::GetSelectedNodeName(CHierarchyArray** hierarchy) {
  // The output is cleared first, so without units the caller reads null and not a stale pointer.
  // Callers that want just the name may pass null.
  if (hierarchy) *hierarchy = nullptr;
  return GetUnits() ? m_units->GetSelectedName(hierarchy) : std::string();
}

void CQorDoc::OnHierarchyTreeClosed() {
  if (!GetUnits()) return;
  // The window closed by its close box: its tree no longer counts as shown.
  const int side = m_units->m_treeSide;
  // The side is checked to lie in 0 to 2 before it is used as an index. With a side of -1 no
  // hierarchy is fetched, no tree is touched, and the shown flag below is still cleared.
  CHierarchyArray* hierarchy = side >= 0 && side < 3 ? m_units->GetHierarchy(side) : nullptr;
  if (m_units->m_treeShown && hierarchy && hierarchy->GetTree()) hierarchy->GetTree()->SetShown(false);
  m_units->m_treeShown = 0;
}

int CQorDoc::OpenMapNotice(const std::string& text, const std::string& caption, float x, float y, int mode) {
  // MapToView gives 0, 0 when there is no map, which would put the notice in the corner of the
  // view; hence the test before the conversion. A result of 1 says that the notice was handed to
  // the application.
  if (!GetGameMap()) return 0;
  int vx = 0;
  int vy = 0;
  MapToView(x, y, &vx, &vy);
  qor::App().ShowMapNotice(text, caption, vx, vy, mode);
  return 1;
}

int CQorDoc::ShowMapNotice(const std::string& text, const std::string& caption, float x, float y) {
  // This and the next method differ just in the last argument, the mode that is passed through to
  // the application: 0 here, 1 for the disabled form.
  return OpenMapNotice(text, caption, x, y, 0);
}

int CQorDoc::ShowMapNoticeDisabled(const std::string& text, const std::string& caption, float x, float y) {
  return OpenMapNotice(text, caption, x, y, 1);
}
