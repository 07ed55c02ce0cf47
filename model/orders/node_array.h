#pragma once

#include "common/archive.h"
#include "common/object.h"
#include "model/orders/node.h"

// A path: owned nodes in travel order. Node 0 of a unit's path is the unit's
// own position.
class CNodeArray : public CObject, public qor::ObArray<CNode> {
  QOR_DECLARE_SERIAL(CNodeArray)
 public:
  CNodeArray() = default;
  // Copies every node (position and orders), markers reloaded.
  CNodeArray(const CNodeArray& src);
  CNodeArray& operator=(const CNodeArray&) = delete;
  ~CNodeArray() override;

  // The plain object array of nodes.
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // Every stop node holds (or stops holding) until released; a Start Time a
  // node already had is kept. The node count.
  int SetHoldAtStops(bool hold);
  // One node at (x, y) with a Stop, held when `hold`.
  void ResetToPoint(float x, float y, bool hold);

  int m_lastNodeProvisional = 0;  // the last node is drawn without marker
};
