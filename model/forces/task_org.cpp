/*
 * Keeps a unit entry's two indices together with a marker picture made by one shared source. The
 * constructors load the plain marker, and DrawMarker swaps it when the other style is asked for.
 * The source has to be installed before entries are created, because drawing does not retry for an
 * entry without a marker. Only the indices and the name are serialized, never the picture.
 */
#include "model/forces/task_org.h"

QOR_IMPLEMENT_SERIAL(CTaskOrg, CObject, 1)
QOR_IMPLEMENT_SERIAL(CHierarchyTaskOrg, CTaskOrg, 1)

namespace qor {
namespace {
MarkerPictureSource* g_markerSource = nullptr;
}  // namespace

void SetMarkerPictureSource(MarkerPictureSource* source) { g_markerSource = source; }
MarkerPictureSource* GetMarkerPictureSource() { return g_markerSource; }

}  // namespace qor

CTaskOrg::CTaskOrg() { LoadMarker(false); }

CTaskOrg::CTaskOrg(int unitIndex, int unitArrayIndex)
    : m_unitIndex(unitIndex), m_unitArrayIndex(unitArrayIndex) {
  LoadMarker(false);
}

CTaskOrg::CTaskOrg(const CTaskOrg& other)
    : CObject(other), m_unitIndex(other.m_unitIndex), m_unitArrayIndex(other.m_unitArrayIndex) {
  // The picture has a single owner, so a copy makes its own and starts with the plain marker even
  // if the other entry shows the NATO one.
  LoadMarker(false);
}

CTaskOrg::~CTaskOrg() = default;

void CTaskOrg::Serialize(CArchive& ar) {
  ar.Short(m_unitIndex);
  ar.Short(m_unitArrayIndex);
}

void CTaskOrg::LoadMarker(bool nato) {
  m_marker.reset();
  m_markerLoaded = false;
  qor::MarkerPictureSource* source = qor::GetMarkerPictureSource();
  if (!source) return;
  m_marker = source->MakeMarker(nato ? kNatoMarkerPiece : kMarkerPiece);
  if (!m_marker) return;
  m_markerLoaded = true;
  m_natoMarker = nato;
}

void CTaskOrg::DrawMarker(float x, float y, CQorGameMap* map, bool nato, float scale) {
  if (!m_markerLoaded) return;
  if (nato != m_natoMarker) {
    LoadMarker(nato);
    if (!m_markerLoaded) return;
  }
  // A scale of zero or below draws at 1.0.
  m_marker->DrawAt(x, y, map, scale > 0.0f ? scale : 1.0f);
}

void CHierarchyTaskOrg::Serialize(CArchive& ar) {
  CTaskOrg::Serialize(ar);
  ar.String(m_name);
}
