/*
 * Runs an AI order script on the node that holds it, from start to completion or abort, and hands
 * templates down to subordinate nodes. Start calculates the data, tests the prerequisites and
 * initiates the first phase; Tick then tests the abort conditions, applies the phase at the front
 * of the list and removes it once it has ended, so the phases left in the list are the script's
 * progress. Conditions, phases and abort orders are all given the one data list, which is why it
 * is calculated first. For a hand-down, ReceiveData collects a superior's data before Apply uses
 * and drops them.
 */
#include "model/orders/ai_order.h"

#include <algorithm>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/sprite.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/order_marker.h"
#include "model/units/units_component.h"

QOR_IMPLEMENT_SERIAL(CUOrdAIOrder, CUnitOrder, 1)

namespace {

constexpr const char* kScriptError = "Script error.  This order has incomplete instructions";

// Whether a template's masks suit a node of that size, doctrine and functions.
bool Suits(const CUOrdAIOrder& order, const CHierarchyPlatoon& node) {
  // The echelon mask has no "anything goes" value: an order with mask 0 suits no node.
  if ((order.m_echelonMask & node.GetUnitSize()) == 0) return false;
  // Two unset masks agree, but one unset mask against a set one does not. Order 0x2 suits node 0x6
  // through the shared bit, while order 0 does not suit node 0x1.
  if (!(order.m_c2Mask <= 0 && node.m_c2Mask <= 0) && (order.m_c2Mask & node.m_c2Mask) == 0) return false;
  // The function masks count only when positive. One shared bit is enough to meet the required
  // mask, and one shared bit is enough to be shut out by the excluding mask.
  if (order.m_bosMask > 0 && (order.m_bosMask & node.m_bosFlags) == 0) return false;
  if (order.m_excludeBosMask > 0 && (order.m_excludeBosMask & node.m_bosFlags) != 0) return false;
  return true;
}

}  // namespace

CUOrdAIOrder::CUOrdAIOrder()
    : m_data(std::make_unique<CUOrdAIOrderDataArray>()),
      m_phases(std::make_unique<CUnitOrderArray>()),
      m_abortConditions(std::make_unique<CConditionArray>()),
      m_abortOrders(std::make_unique<CUnitOrderArray>()) {}

CUOrdAIOrder::CUOrdAIOrder(const CUOrdAIOrder& src)
    : CUnitOrder(src),
      m_orderName(src.m_orderName),
      m_longDescription(src.m_longDescription),
      m_graphicPiece(src.m_graphicPiece),
      m_echelonMask(src.m_echelonMask),
      m_c2Mask(src.m_c2Mask),
      m_bosMask(src.m_bosMask),
      m_spareText(src.m_spareText),
      m_noReport(src.m_noReport),
      m_excludeBosMask(src.m_excludeBosMask),
      m_data(std::make_unique<CUOrdAIOrderDataArray>(*src.m_data)),
      m_phases(std::make_unique<CUnitOrderArray>(*src.m_phases)),
      m_abortConditions(std::make_unique<CConditionArray>(*src.m_abortConditions)),
      m_abortOrders(std::make_unique<CUnitOrderArray>(*src.m_abortOrders)) {}

// Defined here because the header only forward-declares CSprite, and destroying the marker's
// unique_ptr needs the complete type.
CUOrdAIOrder::~CUOrdAIOrder() = default;

// The sequence of calls is the stored layout. Moving, adding or dropping a line shifts every field
// after it, so existing files would be misread.
void CUOrdAIOrder::Serialize(CArchive& ar) {
  CUnitOrder::Serialize(ar);
  ar.SerializeInline(*m_data);
  ar.SerializeInline(*m_phases);
  ar.SerializeInline(*m_abortConditions);
  ar.SerializeInline(*m_abortOrders);
  ar.String(m_orderName);
  ar.String(m_longDescription);
  ar.String(m_graphicPiece);
  ar.Short(m_echelonMask);
  ar.Short(m_c2Mask);
  ar.Short(m_bosMask);
  ar.String(m_spareText);
  ar.Short(m_noReport);
  ar.Short(m_excludeBosMask);
}

void CUOrdAIOrder::Report(CHierarchyPlatoon* platoon, const qor::OrderServices& services,
                          const std::string& title, const std::string& body) const {
  // The computer sides run their scripts silently, and a superior's copies
  // report nothing of their own.
  if (!platoon || m_noReport || platoon->m_side != 0) return;
  float x = 0.0f, y = 0.0f;
  qor::OrderNodePosition(platoon, services.units, &x, &y, false);
  qor::App().ShowMessageAtMapPoint(title, body, x, y);
}

void CUOrdAIOrder::Draw(CHierarchyPlatoon* platoon, const qor::OrderServices& services, float scale, int,
                        int skip, int, int) {
  // The marker is passed as the owning pointer itself, so the sprite can be kept from one drawing
  // to the next.
  qor::DrawOrderMarker(m_marker, m_graphicPiece, platoon, services, scale, skip != 0);
}

int CUOrdAIOrder::Initiate(CHierarchyPlatoon* platoon, const qor::OrderServices& services, int recalc) {
  return m_data->CalculateAll(platoon, services, recalc);
}

// Callers treat only 0 as a failure. The -1 for an empty list lets the order live on until Tick
// finds no phases and reports completion.
int CUOrdAIOrder::InitiateFirstPhase(CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (m_phases->IsEmpty()) return -1;
  CUnitOrder* first = m_phases->GetAt(0);
  if (!first) {
    m_phases->RemoveAt(0);
    return -1;
  }
  // Only a phase can be initiated; anything else in a hand-made file fails.
  auto* phase = dynamic_cast<CUOrdAIOrderPhase*>(first);
  return phase && phase->Initiate(m_data.get(), platoon, services) ? 1 : 0;
}

bool CUOrdAIOrder::Start(CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  // Data come first because the prerequisites and the phase below are both given the data list. A
  // failure here returns before any message is composed.
  if (!Initiate(platoon, services, m_startedAtStart)) return false;
  std::string body;
  bool failed = false;
  std::vector<std::string> unmet;
  // The last argument makes the test collect the conditions that are not met; Tick passes false to
  // collect the ones that are.
  m_conditions->TestForOrder(m_data.get(), platoon, services, &unmet, true);
  if (!unmet.empty()) {
    body = CConditionArray::FormatOrderReport(&unmet, false, true, false);
    failed = true;
  }
  // The first phase is initiated even when a prerequisite is not met.
  if (InitiateFirstPhase(platoon, services) == 0) {
    // The unmet prerequisites take precedence in the message; the script error is shown only when
    // there is no such text.
    if (body.empty()) body = kScriptError;
    failed = true;
  }
  if (!failed) return true;
  Report(platoon, services, "Mission Failed!", body);
  return false;
}

int CUOrdAIOrder::Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  const qor::AppState& state = qor::App().State();
  // The builder runs its clock without start passes.
  const bool builder = qor::App().IsBuilder();
  // The data are recalculated in the first start pass only, when the counter is 1. If that fails,
  // the order ends before its conditions are tested.
  if (!builder && state.startPass && state.startPassCounter == 1 && !Initiate(platoon, services, 1)) return 0;

  std::vector<std::string> met;
  // Abort conditions are tested before the phases, so an order whose abort condition is met in the
  // same tick as its completion is reported as aborted.
  m_abortConditions->TestForOrder(m_data.get(), platoon, services, &met, false);
  if (!met.empty()) {
    const std::string body = CConditionArray::FormatOrderReport(&met, false, false, true);
    // The node is both target and issuer of the abort orders, as it is for the phases below.
    m_abortOrders->ApplyAll(m_data.get(), platoon, platoon, services, false);
    Report(platoon, services, "Mission Aborted!", body);
    return 0;
  }
  // An empty list means that every phase has been run and removed, or that the script had none.
  if (m_phases->IsEmpty()) {
    Report(platoon, services, "Mission Complete!",
           (platoon ? platoon->m_name : std::string()) + " completed the mission, " + m_orderName);
    return 0;
  }
  CUnitOrder* running = m_phases->GetAt(0);
  if (!running) {
    m_phases->RemoveAt(0);
    return 1;
  }
  // A phase ends only once the battle runs past its start passes; in the
  // builder only while its clock window is open.
  const bool held =
      builder ? !qor::App().IsClockDisplayOn() : qor::App().IsDeploymentPhase() || state.startPass;
  // Apply stands first in the test so that the phase's orders still run while the order is held;
  // holding only stops the phase from being removed.
  if (running->Apply(m_data.get(), platoon, platoon, services) || held) return 1;
  m_phases->RemoveAt(0);
  // When the last phase has just been removed this gives -1, so the order stays for one more tick.
  // That tick tests the abort conditions again and then reports completion.
  if (InitiateFirstPhase(platoon, services) != 0) return 1;
  Report(platoon, services, "Mission Aborted!", kScriptError);
  return 0;
}

int CUOrdAIOrder::NotifyConditions(int eventBits, int unitIndex, int unitArrayIndex, int side,
                                   qor::UnitsComponent* units, int value1, int value2) {
  // Events reach the abort conditions and the phase at the front only. A later phase learns
  // nothing of events that came before its turn.
  m_abortConditions->OnUnitEvent(eventBits, unitIndex, unitArrayIndex, side, units, value1, value2);
  if (!m_phases->IsEmpty()) {
    if (CUnitOrder* first = m_phases->GetAt(0)) {
      first->NotifyConditions(eventBits, unitIndex, unitArrayIndex, side, units, value1, value2);
    } else {
      m_phases->RemoveAt(0);
    }
  }
  return 1;
}

int CUOrdAIOrder::ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*, CHierarchyPlatoon*,
                              const qor::OrderServices&) {
  if (!datum) return 0;
  // Only the pointer is kept, so the superior's datum must outlive the Apply call that follows.
  m_borrowed.push_back(datum);
  return 1;
}

int CUOrdAIOrder::CopyDataValuesFrom(const CUOrdAIOrder* other) {
  if (!other) return 0;
  return m_data->CopyValuesByName(other->m_data.get());
}

void CUOrdAIOrder::ListMouseInputData(std::vector<std::string>* out) const {
  m_data->ListMouseInputNames(out);
}

int CUOrdAIOrder::ShowDataSheet(const qor::OrderServices& services, CHierarchyPlatoon* node, float x, float y,
                                bool saveMode) {
  if (!node || !services.map) return 0;
  // The sheet stands beside the node: the map point in view pixels.
  int vx = 0;
  int vy = 0;
  // When the point cannot be converted as map coordinates, the same numbers are taken as map
  // pixels, cut to whole numbers.
  if (!services.map->MapToView(x, y, &vx, &vy))
    services.map->MapPixelToView(qor::TruncToInt(x), qor::TruncToInt(y), &vx, &vy);
  qor::AppServices& app = qor::App();
  if (app.ShowAIOrderSheet(this, node, vx, vy, saveMode)) return 1;
  // Without a sheet there is no OK to wait for: the order is assigned here, and the last argument
  // is false in save mode, true otherwise.
  app.AssignAIOrder(this, node, !saveMode);
  return 1;
}

int CUOrdAIOrder::Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon* recipients, CHierarchyPlatoon* issuer,
                        const qor::OrderServices& services) {
  if (!recipients || !services.units) {
    // The borrowed pointers are dropped on this exit too; otherwise the next hand-down would still
    // hold them.
    m_borrowed.clear();
    return 0;
  }
  std::vector<CHierarchyPlatoon*> nodes;
  // An array is replaced by its members, looking for a platoon and then a company at each index.
  // Any other recipient stands for itself.
  if (auto* array = dynamic_cast<CHierarchyArray*>(recipients);
      array && recipients->GetUnitSize() == qor::echelon::kArray) {
    for (int i = 0; i < array->GetChildCount(); ++i) {
      CHierarchyPlatoon* child = array->GetPlatoon(i);
      if (!child) child = array->GetCompany(i);
      if (child) nodes.push_back(child);
    }
  } else {
    nodes.push_back(recipients);
  }
  int handed = 0;
  for (CHierarchyPlatoon* n : nodes) {
    // The recipient serves only as a name here; the order goes to the node the units component
    // finds under it. A name it does not find is skipped.
    CHierarchyPlatoon* node = services.units->FindPlatoonByName(n->m_name);
    if (!node) continue;
    // An order is never handed back to the node that issued it.
    if (issuer && node->m_name == issuer->m_name && node->GetUnitSize() == issuer->GetUnitSize()) continue;
    // The count rises only when a node takes the order, so takers are numbered without gaps. If
    // the second of three nodes refuses, the calls get 0, 1 and 1.
    if (HandDownTo(node, recipients, issuer, handed, services)) ++handed;
  }
  // The superior's data were only borrowed for the hand-down.
  m_borrowed.clear();
  return 1;
}

bool CUOrdAIOrder::HandDownTo(CHierarchyPlatoon* node, CHierarchyPlatoon* recipients, CHierarchyPlatoon*,
                              int handedCount, const qor::OrderServices& services) {
  // The node's own store takes precedence over the general SOP list when both hold an order of
  // this name.
  CUOrdAIOrder* found = FindNamedOrder0x80000(node->m_aiOrders.get(), m_orderName);
  if (!found) found = FindNamedOrder0x80000(services.units->GetOrderSOPList(), m_orderName);
  if (!found || !Suits(*found, *node)) return false;
  // An order of the same name in the recipients' list replaces the template as the source of the
  // copy. The masks were already tested on the template and are not tested again.
  if (CUOrdAIOrder* own = FindNamedOrder0x80000(recipients->m_orders.get(), found->m_orderName)) found = own;

  // Values are filled into a copy, so the template stays as it was for the next node.
  auto copy = std::make_unique<CUOrdAIOrder>(*found);
  std::vector<std::string> unfilled;
  copy->ListMouseInputData(&unfilled);
  for (CUOrdAIOrderData* given : m_borrowed) {
    if (!given) continue;
    // A datum is matched by name first. If the name is absent or belongs to another kind, a datum
    // found by kind takes the value instead.
    CUOrdAIOrderData* target = copy->m_data->FindByName(given->m_dataName);
    if (!target || target->GetKindBit() != given->GetKindBit())
      target = copy->m_data->FindByKind(given->GetKindBit());
    if (!target) continue;
    int value = 0;
    if (target->AssignFrom(copy->m_data.get(), given, node, handedCount, services, &value)) {
      // A filled datum no longer waits for map input. Whatever is left in the list afterwards
      // decides whether a friendly node is passed over.
      unfilled.erase(std::remove(unfilled.begin(), unfilled.end(), target->m_dataName), unfilled.end());
    }
  }
  // A friendly node still waiting for the player's map input is left out.
  if (!unfilled.empty() && node->m_side == 0) return false;
  copy->m_noReport = 1;
  // The copy is still owned here and is destroyed on return, so the node must not hold on to this
  // pointer.
  node->AssignAIOrder(copy.get(), services);
  return true;
}
