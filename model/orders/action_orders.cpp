/*
 * Builds, copies, stores and loads the action orders. One Serialize serves both directions, so the
 * order of its calls is the record's layout and must stay the same for writing and reading. An
 * optional owned part follows a 16-bit flag telling the reader whether it is there, and copying
 * takes such a part only when the source both holds it and is marked as its owner.
 */
#include "model/orders/action_orders.h"

#include "display/sprite.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/node_array.h"

QOR_IMPLEMENT_SERIAL(CUOrdMount, CUnitOrder, 1)
QOR_IMPLEMENT_SERIAL(CUOrdDismount, CUOrdMount, 1)
QOR_IMPLEMENT_SERIAL(CUOrdOrientDirection, CUnitOrder, 1)
QOR_IMPLEMENT_SERIAL(CUOrdDetachUnits, CUnitOrder, 1)
QOR_IMPLEMENT_SERIAL(CUOrdRecalculateData, CUnitOrder, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAssignPath, CUnitOrder, 1)
QOR_IMPLEMENT_SERIAL(CUOrdSuppress, CUnitOrder, 1)

CUOrdMount::CUOrdMount() : m_mountGroups(std::make_unique<CHierarchyArray>()) {}

// The copy has a group list even when the source's is null, and its marker starts null.
CUOrdMount::CUOrdMount(const CUOrdMount& src)
    : CUnitOrder(src),
      m_mountGroups(src.m_mountGroups ? std::make_unique<CHierarchyArray>(*src.m_mountGroups, false)
                                      : std::make_unique<CHierarchyArray>()),
      m_skip(src.m_skip) {
  if (src.m_ownsDismountForce && src.m_dismountForce) {
    m_dismountForce = std::make_unique<CHierarchyArray>(*src.m_dismountForce, false);
    m_ownsDismountForce = 1;
  }
}

// Defaulted here because the header only forward-declares the types its unique_ptr members delete;
// the includes above complete them.
CUOrdMount::~CUOrdMount() = default;

void CUOrdMount::Serialize(CArchive& ar) {
  CUnitOrder::Serialize(ar);
  if (!m_mountGroups) m_mountGroups = std::make_unique<CHierarchyArray>();
  ar.SerializeInline(*m_mountGroups);
  if (ar.IsStoring()) {
    // Flag and pointer must agree before 1 is written: an owns flag with a null force is stored as
    // 0 with nothing after it, which keeps the reader in step.
    const bool owns = m_ownsDismountForce && m_dismountForce;
    ar.WriteInt16(owns ? 1 : 0);
    if (owns) ar.SerializeInline(*m_dismountForce);
    return;
  }
  if (ar.ReadInt16() != 0) {
    // Read into a local first, so an exception while reading leaves the order's force and flag as
    // they were.
    auto force = std::make_unique<CHierarchyArray>();
    ar.SerializeInline(*force);
    m_dismountForce = std::move(force);
    m_ownsDismountForce = 1;
  }
}

CUOrdDismount::CUOrdDismount() : m_nodePath(std::make_unique<CNodeArray>()) {}

// The source's path is dereferenced unchecked, so m_nodePath must stay non-null for copying as for
// Serialize.
CUOrdDismount::CUOrdDismount(const CUOrdDismount& src)
    : CUOrdMount(src), m_nodePath(std::make_unique<CNodeArray>(*src.m_nodePath)) {}

CUOrdDismount::~CUOrdDismount() = default;

void CUOrdDismount::Serialize(CArchive& ar) {
  CUOrdMount::Serialize(ar);
  ar.SerializeInline(*m_nodePath);
}

CUOrdOrientDirection::~CUOrdOrientDirection() = default;

void CUOrdOrientDirection::Serialize(CArchive& ar) {
  CUnitOrder::Serialize(ar);
  ar.Float(m_heading);
  ar.Flag(m_useMissionDirection);
  ar.Float(m_x);
  ar.Float(m_y);
}

CUOrdDetachUnits::~CUOrdDetachUnits() = default;

void CUOrdDetachUnits::Serialize(CArchive& ar) {
  CUnitOrder::Serialize(ar);
  ar.Short(m_kind);
  ar.Flag(m_detach);
}

CUOrdRecalculateData::~CUOrdRecalculateData() = default;

CUOrdAssignPath::CUOrdAssignPath() : m_path(std::make_unique<CNodeArray>()) {}

// The datum is held by its base type, so Clone is needed to keep its derived kind; a null datum
// stays null.
CUOrdAssignPath::CUOrdAssignPath(const CUOrdAssignPath& src)
    : CUnitOrder(src),
      m_path(std::make_unique<CNodeArray>(*src.m_path)),
      m_datum(src.m_datum ? src.m_datum->Clone() : nullptr) {}

CUOrdAssignPath::~CUOrdAssignPath() = default;

void CUOrdAssignPath::Serialize(CArchive& ar) {
  CUnitOrder::Serialize(ar);
  ar.SerializeInline(*m_path);
}

CUOrdSuppress::CUOrdSuppress() = default;

CUOrdSuppress::CUOrdSuppress(float x, float y, float radius) : m_x(x), m_y(y), m_radius(radius) {}

// A datum the source holds without owning is left out, and the copy then has a null datum and flag
// 0.
CUOrdSuppress::CUOrdSuppress(const CUOrdSuppress& src)
    : CUnitOrder(src), m_x(src.m_x), m_y(src.m_y), m_radius(src.m_radius) {
  if (src.m_ownsDatum && src.m_datum) {
    m_datum = std::make_unique<CUOrdAIOrderDataSBFLocation>(*src.m_datum);
    m_ownsDatum = 1;
  }
}

CUOrdSuppress::~CUOrdSuppress() = default;

void CUOrdSuppress::Serialize(CArchive& ar) {
  // The suppress order alone stores no start conditions.
  ar.Float(m_x);
  ar.Float(m_y);
  ar.Float(m_radius);
  if (ar.IsStoring()) {
    // An order at (500, 300) with radius 50 and no owned datum is stored as 500, 300, 50, 0.
    const bool has = m_ownsDatum && m_datum;
    ar.WriteInt16(has ? 1 : 0);
    if (has) ar.SerializeInline(*m_datum);
    return;
  }
  // A stored 0 leaves m_datum and its flag untouched, which for a newly built order means none.
  if (ar.ReadInt16() != 0) {
    auto datum = std::make_unique<CUOrdAIOrderDataSBFLocation>();
    ar.SerializeInline(*datum);
    m_datum = std::move(datum);
    m_ownsDatum = 1;
  }
}
