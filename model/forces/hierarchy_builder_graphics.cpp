// The builder drops a side's loaded symbol graphics when the database they
// were built for changes; each node builds them again when next drawn.
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/formation_order.h"

bool CHierarchyPlatoon::ReleaseGraphics() {
  m_mainSprite.reset();
  m_secondSprite.reset();
  m_stateMarker.reset();
  m_formationSprite.reset();
  m_fmLockMarker.reset();
  m_inputLockMarker.reset();
  m_setupLockMarker.reset();
  m_invisibleLockMarker.reset();
  m_formationSpriteName.clear();
  m_symbolsLoaded = 0;
  m_graphicsLoaded = 0;
  m_stateMarkerBit = 0;
  // Companies and the side hold their platoons and companies as children.
  for (int i = 0; i < GetChildCount(); ++i) {
    if (auto* node = dynamic_cast<CHierarchyPlatoon*>(GetChildObject(i))) node->ReleaseGraphics();
  }
  return true;
}

bool CHierarchyPlatoon::HasAreaFormation() const {
  const CUOrdPlatoonFormation* formation = GetFormationOrder();
  return formation && formation->IsAreaFormation();
}
