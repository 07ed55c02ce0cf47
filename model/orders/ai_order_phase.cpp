// Phases, phase orders, hierarchy orders and conditional starts: the parts
// of an AI order script below the order itself.
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/order_factory.h"
#include "model/scenario/condition_callback.h"
#include "model/units/units_component.h"

// Runs the lower levels of an AI order script, each level being a unit order with its own
// conditions. A phase prepares and applies its initiating orders once, then on each Apply runs its
// sustaining orders and reports whether its conditions are met. A phase order holds back a list of
// hierarchy orders until its conditions are met. A hierarchy order feeds named data to the order
// it carries, selects the recipients and applies the carried order to them. The conditional start
// is an order whose constructor adds a wait for a platoon's units to stop.
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderPhase, CUnitOrder, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderPhaseOrder, CUnitOrder, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIHierarchyOrder, CUnitOrder, 1)
QOR_IMPLEMENT_SERIAL(CUOrdConditionalStart, CUnitOrder, 1)

// --- phase -----------------------------------------------------------------

CUOrdAIOrderPhase::CUOrdAIOrderPhase()
    : m_initiateOrders(std::make_unique<CUnitOrderArray>()),
      m_sustainOrders(std::make_unique<CUnitOrderArray>()) {}

// The arrays are held by unique_ptr, so the copy has to build its own pair. Both source pointers
// are dereferenced and must not be null, which the constructors ensure.
CUOrdAIOrderPhase::CUOrdAIOrderPhase(const CUOrdAIOrderPhase& src)
    : CUnitOrder(src),
      m_phaseName(src.m_phaseName),
      m_longDescription(src.m_longDescription),
      m_initiateOrders(std::make_unique<CUnitOrderArray>(*src.m_initiateOrders)),
      m_sustainOrders(std::make_unique<CUnitOrderArray>(*src.m_sustainOrders)) {}

CUOrdAIOrderPhase::~CUOrdAIOrderPhase() = default;

// The same sequence serves reading and writing, so the order of these calls is the stored layout.
// Moving one would make existing data unreadable.
void CUOrdAIOrderPhase::Serialize(CArchive& ar) {
  CUnitOrder::Serialize(ar);
  ar.SerializeInline(*m_initiateOrders);
  ar.SerializeInline(*m_sustainOrders);
  ar.String(m_phaseName);
  ar.String(m_longDescription);
}

// The platoon is both target and issuer of the initiating orders. Prepare comes first so that the
// orders and the phase's conditions are set up before anything is applied; its result is not used,
// as it is 1 in all cases.
int CUOrdAIOrderPhase::Initiate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                                const qor::OrderServices& services) {
  Prepare(data, platoon, services);
  m_initiateOrders->ApplyAll(data, platoon, platoon, services, false);
  return 1;
}

int CUOrdAIOrderPhase::Prepare(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                               const qor::OrderServices& services) {
  for (int i = 0; i < m_initiateOrders->GetSize(); ++i) {
    CUnitOrder* order = m_initiateOrders->GetAt(i);
    // The first order that returns 0 ends the loop and leaves the later ones unprepared, but the
    // phase's conditions are still prepared below. Null entries are skipped.
    if (order && !order->Prepare(data, platoon, services)) break;
  }
  m_conditions->PrepareForOrder(data, platoon, services);
  return 1;
}

// Returns 1 while a condition is still unmet and 0 once all are met: two met of three left in the
// list gives 1, three of three gives 0. With no conditions the comparison is 0 < 0, so the phase
// reports 0 at its first call. The sustaining orders run before the test and so also act on the
// pass that ends the phase.
int CUOrdAIOrderPhase::Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target,
                             CHierarchyPlatoon* issuer, const qor::OrderServices& services) {
  if (!m_sustainOrders->IsEmpty()) m_sustainOrders->ApplyAll(data, target, issuer, services, true);
  std::vector<std::string> met;
  m_conditions->TestForOrder(data, target, services, &met, false);
  // Met one-shot conditions have left the list and no longer count.
  return met.size() < static_cast<size_t>(m_conditions->GetSize()) ? 1 : 0;
}

// The phase's own conditions get the event in both cases; the result tells only whether there were
// sustaining orders to pass it on to. The initiating orders are not notified.
int CUOrdAIOrderPhase::NotifyConditions(int eventBits, int unitIndex, int unitArrayIndex, int side,
                                        qor::UnitsComponent* units, int value1, int value2) {
  m_conditions->OnUnitEvent(eventBits, unitIndex, unitArrayIndex, side, units, value1, value2);
  if (m_sustainOrders->IsEmpty()) return 0;
  m_sustainOrders->NotifyConditions(eventBits, unitIndex, unitArrayIndex, side, units, value1, value2);
  return 1;
}

// --- phase order -------------------------------------------------------------

CUOrdAIOrderPhaseOrder::CUOrdAIOrderPhaseOrder() : m_hierarchyOrders(std::make_unique<CUnitOrderArray>()) {}

CUOrdAIOrderPhaseOrder::CUOrdAIOrderPhaseOrder(const CUOrdAIOrderPhaseOrder& src)
    : CUnitOrder(src),
      m_deleteAfterExecution(src.m_deleteAfterExecution),
      m_lastOrderText(src.m_lastOrderText),
      m_hierarchyOrders(std::make_unique<CUnitOrderArray>(*src.m_hierarchyOrders)) {}

CUOrdAIOrderPhaseOrder::~CUOrdAIOrderPhaseOrder() = default;

void CUOrdAIOrderPhaseOrder::Serialize(CArchive& ar) {
  CUnitOrder::Serialize(ar);
  ar.SerializeInline(*m_hierarchyOrders);
  ar.Flag(m_deleteAfterExecution);
  ar.String(m_lastOrderText);
}

// Stops at the first hierarchy order that returns 0 and passes the 0 up, which is the value the
// loop in the phase's Prepare breaks on.
int CUOrdAIOrderPhaseOrder::Prepare(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                                    const qor::OrderServices& services) {
  for (int i = 0; i < m_hierarchyOrders->GetSize(); ++i) {
    CUnitOrder* order = m_hierarchyOrders->GetAt(i);
    if (order && !order->Prepare(data, platoon, services)) return 0;
  }
  return 1;
}

int CUOrdAIOrderPhaseOrder::Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target,
                                  CHierarchyPlatoon* issuer, const qor::OrderServices& services) {
  std::vector<std::string> met;
  m_conditions->TestForOrder(data, target, services, &met, false);
  // Returning 1 here means still waiting, with nothing applied. Without conditions 0 < 0 is false,
  // so the hierarchy orders are applied at once.
  if (met.size() < static_cast<size_t>(m_conditions->GetSize())) return 1;
  m_hierarchyOrders->ApplyAll(data, target, issuer, services, false);
  // 0 is returned only after the orders were applied and with the delete flag set. Without the
  // flag the result is 1, and a later call can apply them again.
  return m_deleteAfterExecution ? 0 : 1;
}

// --- hierarchy order ---------------------------------------------------------

CUOrdAIHierarchyOrder::CUOrdAIHierarchyOrder() : m_order(std::make_unique<CUnitOrder>()) {}

// The carried order may be null after Initiate, so it is copied only when present. The recipients
// are not copied, because Apply selects them afresh.
CUOrdAIHierarchyOrder::CUOrdAIHierarchyOrder(const CUOrdAIHierarchyOrder& src)
    : CUnitOrder(src),
      m_hierarchyName(src.m_hierarchyName),
      m_orderMask(src.m_orderMask),
      m_targetCode(src.m_targetCode),
      m_dataReferences(src.m_dataReferences),
      m_order(src.m_order ? qor::CopyOrder(*src.m_order) : nullptr) {}

CUOrdAIHierarchyOrder::~CUOrdAIHierarchyOrder() = default;

// Takes ownership and keeps the mask in step with the order. Serialize writes this mask and the
// reader picks the class to create from it, so replacing m_order alone would store a mask for the
// wrong type.
void CUOrdAIHierarchyOrder::SetOrder(std::unique_ptr<CUnitOrder> order) {
  m_order = std::move(order);
  m_orderMask = m_order ? m_order->TypeMask() : 0;
}

void CUOrdAIHierarchyOrder::Serialize(CArchive& ar) {
  CUnitOrder::Serialize(ar);
  ar.StringArray(m_dataReferences);
  ar.String(m_hierarchyName);
  if (ar.IsStoring()) {
    // The mask written is the one stored with the carried order (kept when it
    // was read, set with the order), which the reader creates the order by;
    // a released order is written as a plain one.
    CUnitOrder plain;
    CUnitOrder& order = m_order ? *m_order : plain;
    // Mask, target code and order body have to be written in just this sequence, as the reader
    // needs the mask before it can create the object that reads the body. The target code is
    // narrowed to 16 bits.
    ar.WriteUInt32(static_cast<uint32_t>(m_order ? m_orderMask : plain.TypeMask()));
    ar.WriteInt16(static_cast<int16_t>(m_targetCode));
    ar.SerializeInline(order);
    return;
  }
  const int mask = static_cast<int>(ar.ReadUInt32());
  m_targetCode = ar.ReadInt16();
  std::unique_ptr<CUnitOrder> order = qor::NewOrderForMask(mask);
  ar.SerializeInline(*order);
  m_orderMask = mask;
  m_order = std::move(order);
  // Recipients selected before loading belong to the former target and must not outlive it.
  m_recipients.reset();
}

// Releases the carried order with its conditions and data names. Apply returns 0 from then on,
// until SetOrder or loading supplies an order again.
int CUOrdAIHierarchyOrder::Initiate() {
  m_order.reset();
  m_conditions->RemoveAll();
  m_dataReferences.clear();
  return 1;
}

// Lets a specified force datum redirect this order by replacing the hierarchy name and target code
// that Apply selects recipients with. Other data is ignored with result 1, as is a force datum for
// a mount order; only a null platoon gives 0.
int CUOrdAIHierarchyOrder::ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*,
                                       CHierarchyPlatoon* platoon, const qor::OrderServices&) {
  if (!platoon) return 0;
  const auto* force = dynamic_cast<const CUOrdAIOrderDataSpecifiedForce*>(datum);
  if (!force || datum->GetKindBit() != qor::data_kind::kSpecifiedForce) return 1;
  if (m_order && m_order->TypeMask() == qor::order_type::kMount) return 1;
  m_hierarchyName = force->m_hierarchyName;
  // The datum names the force in force-selection bits; the target code
  // keeps the hierarchy order's own layout.
  m_targetCode = ForceSelectionToTargetCode(force->m_referencedForce);
  return 1;
}

int CUOrdAIHierarchyOrder::Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target,
                                 CHierarchyPlatoon* issuer, const qor::OrderServices& services) {
  if (!data || !services.units || !m_order) return 0;
  m_recipients.reset();
  const int mask = m_order->TypeMask();
  for (const std::string& name : m_dataReferences) {
    if (name.empty()) continue;
    CUOrdAIOrderData* datum = data->FindByName(name);
    if (!datum) continue;
    // A datum not yet calculated is worked out here only for carried orders with the AI order bit.
    // For other types it stays uncalculated and is passed over below, unless the type has the
    // recalculate bit.
    if (!datum->m_calculated && (mask & qor::order_type::kAIOrder))
      datum->Calculate(data, target, services, 0);
    if (datum->m_calculated || (mask & qor::order_type::kRecalculateData)) {
      m_order->ReceiveData(datum, data, target, services);
    }
    // This object's own ReceiveData sees calculated data only, even where the carried order was
    // handed an uncalculated datum.
    if (datum->m_calculated) ReceiveData(datum, data, target, services);
  }
  if (!m_recipients) {
    auto* divide = dynamic_cast<CUOrdAIOrderDataDivideForce*>(data->FindByKind(qor::data_kind::kDivideForce));
    // Has to follow the loop, because a specified force datum may just have changed the target
    // code and hierarchy name. The divide force datum is optional, and null is passed when there
    // is none.
    m_recipients = SelectOrderRecipients(divide, services.units, services.db, target,
                                         ConvertHierarchyNameFlags(m_targetCode), -99, m_hierarchyName, -99);
  }
  // The carried order acts on the selected recipients, not on the target passed in. The member
  // keeps them alive after the call, until the next Apply or load.
  return m_order->Apply(data, m_recipients.get(), issuer, services);
}

// --- conditional start -------------------------------------------------------

CUOrdConditionalStart::CUOrdConditionalStart(int key, int formation, CHierarchyPlatoon* platoon,
                                             qor::UnitsComponent* units)
    : m_formation(formation), m_key(key) {
  // Adds one condition, that all 100 percent of the platoon's registered units have stopped at the
  // end of a leg. Filter, event mask and percentage are set before RegisterUnits, and the list
  // then takes ownership.
  auto wait = std::make_unique<CConditionCallBack>();
  wait->m_filter = qor::kNotSet;  // every present unit, without the database
  wait->m_eventMask = qor::unit_event::kStoppedAtLegEnd;
  wait->m_percentage = 100;
  wait->RegisterUnits(platoon, units, nullptr);
  Conditions().Add(std::move(wait));
}

CUOrdConditionalStart::~CUOrdConditionalStart() = default;

// The base part comes first, then formation and key; reading relies on the same sequence.
void CUOrdConditionalStart::Serialize(CArchive& ar) {
  CUnitOrder::Serialize(ar);
  ar.Flag(m_formation);
  ar.Short(m_key);
}
