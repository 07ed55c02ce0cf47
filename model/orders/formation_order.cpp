/*
 * Stores the platoon and company formation orders with their places, copies a formation and finds
 * its leader's place. The order of the archive calls is the stored layout, and a company place
 * puts its base fields ahead of its own, so a call moved or added changes the format. The
 * formation's array owns the places, and null ones are left out both when a formation is
 * serialized and when it is copied.
 */
#include "model/orders/formation_order.h"

QOR_IMPLEMENT_SERIAL(CUOrdPlatoonFormationPlace, CObject, 1)
QOR_IMPLEMENT_SERIAL(CUOrdCompanyFormationPlace, CUOrdPlatoonFormationPlace, 1)
QOR_IMPLEMENT_SERIAL(CUOrdPlatoonFormation, CUnitOrder, 1)
QOR_IMPLEMENT_SERIAL(CUOrdCompanyFormation, CUOrdPlatoonFormation, 1)

namespace qor::area_formation {
bool IsAreaName(const std::string& name) { return name == kSupportByFire || name == kPositionArea; }
}  // namespace qor::area_formation

CUOrdPlatoonFormationPlace::~CUOrdPlatoonFormationPlace() = default;

void CUOrdPlatoonFormationPlace::Serialize(CArchive& ar) {
  ar.Flag(m_admin);
  ar.Float(m_x);
  ar.Float(m_y);
  ar.Float(m_facing);
  ar.String(m_elementName);
  ar.Flag(m_leader);
}

CUOrdCompanyFormationPlace::~CUOrdCompanyFormationPlace() = default;

void CUOrdCompanyFormationPlace::Serialize(CArchive& ar) {
  CUOrdPlatoonFormationPlace::Serialize(ar);
  ar.String(m_subFormationName);
  ar.Float(m_radius);
  ar.Float(m_halfWidth);
  ar.Float(m_depth);
}

CUOrdPlatoonFormation::CUOrdPlatoonFormation(const CUOrdPlatoonFormation& src)
    : CUnitOrder(src),
      m_offsetY(src.m_offsetY),
      m_offsetX(src.m_offsetX),
      m_formationName(src.m_formationName) {
  // Each place is built anew, so the copy can be turned or shifted without touching the source.
  for (const auto& place : src.m_places) {
    if (place) m_places.Add(std::make_unique<CUOrdPlatoonFormationPlace>(*place));
  }
}

CUOrdPlatoonFormation::~CUOrdPlatoonFormation() = default;

void CUOrdPlatoonFormation::Serialize(CArchive& ar) {
  CUnitOrder::Serialize(ar);
  // A stored null place is dropped: the formation's geometry uses every place.
  m_places.SerializeItems(ar, qor::NullElements::Drop);
  ar.String(m_formationName);
  ar.Float(m_offsetX);
  ar.Float(m_offsetY);
}

// The pointer stays owned by m_places and holds only while that place remains there.
CUOrdPlatoonFormationPlace* CUOrdPlatoonFormation::GetLeaderPlace() const {
  for (const auto& place : m_places) {
    if (place && place->m_leader) return place.get();
  }
  return nullptr;
}

CUOrdCompanyFormation::~CUOrdCompanyFormation() = default;
