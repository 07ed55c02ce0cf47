#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"
#include "common/small_object_pool.h"
#include "display/sprite.h"
#include "model/orders/node_order_array.h"

class CQorGameMap;

// One point of a path with the orders that act there.
// Paths load thousands of these: their blocks come from the small-object pool.
class CNode : public CObject, public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CNode)
 public:
  CNode();
  // The point with a deep copy of `orders` (an empty list when null).
  CNode(float x, float y, const CNodeOrderArray* orders);
  CNode(const CNode& src);
  CNode& operator=(const CNode&) = delete;
  ~CNode() override;

  // The orders, then x and y.
  void Serialize(CArchive& ar) override;

  void LoadNodeSprite();
  bool HasStop() const;
  int AddNodeOrder(int type) { return m_orders.AddNodeOrder(type); }
  // Removing Start Times keeps the first one's time so it can be put back.
  void RemoveNodeOrders(int type);
  void ClearStopAndStartTime();
  // A Stop with a Start Time of t; 1 (0 when no Start Time could be made).
  int SetStartTime(CTimeSpan t);
  // A Stop; timed, also a Start Time of t (999 s means "until released",
  // stored as the hold value). The seconds set, 0 for the hold or untimed.
  int64_t SetStop(bool timed, CTimeSpan t);
  void SetFormationOrder(const std::string& formationName, const std::string& markerName);
  // The time entry over the saved start time; OK stores the time entered as
  // the saved one and as the time of the node's (first) Start Time, made
  // when there is none. Cancel changes nothing. Always 1.
  int EditStartTime();

  // The node's marker, Stop or Go by its orders, in the colours of the
  // path's kind (a unit's own path; with `hierarchy` a platoon's for unit
  // size 2, else a company's), drawn when it meets the view. 1 when drawn.
  int Draw(CQorGameMap* map, bool edited, bool hierarchy, int unitSize);

  CNodeOrderArray& Orders() const { return m_orders; }

  float m_x = 0.0f;
  float m_y = 0.0f;
  std::unique_ptr<CSprite> m_marker;
  bool m_markerShown = true;
  bool m_markerPlaced = false;  // the marker stands where the view last showed the node
  CTimeSpan m_savedStartTime;

 private:
  // Held in place: a path of many nodes is loaded with one allocation less
  // for each. Handed out from a const node as the pointer it was before.
  mutable CNodeOrderArray m_orders;
};
