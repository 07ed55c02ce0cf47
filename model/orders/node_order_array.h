#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/orders/node_order.h"

class CQorDatabase;
class CQorGameMap;
class CUnit;

// The orders of one node, owned. At most one order of each kind, except that
// toggles are unique per standing order.
class CNodeOrderArray : public CObject, public qor::ObArray<CNodeOrder, qor::PooledElements<CNodeOrder>> {
  QOR_DECLARE_SERIAL(CNodeOrderArray)
 public:
  CNodeOrderArray();
  // A deep copy: every order copied by kind, markers reloaded.
  CNodeOrderArray(const CNodeOrderArray& src);
  CNodeOrderArray& operator=(const CNodeOrderArray&) = delete;
  ~CNodeOrderArray() override;

  // The plain object array; the type names are not stored.
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // Takes the order, first removing what it replaces; its index.
  virtual int AddOrder(std::unique_ptr<CNodeOrder> order);
  // A default order of the type (1 Stop, 2 Start Time of 0 s, 8 Formation
  // Order) unless one is present (then `type` is returned); -1 for another type.
  int AddNodeOrder(int type);
  void RemoveOrdersOfType(int type);
  CNodeOrder* FindOrderOfType(int type) const;
  // The first toggle switching a standing order among `bits`; -99 when none.
  int FindToggleIndex(int bits) const;
  int GetTypeBits() const;
  // Adds copies of src's orders, each replacing what it would replace.
  void AppendCopiesOf(const CNodeOrderArray* src);
  // With a Stop present: hold keeps the node until released (a Start Time of
  // the hold value unless it has one); without hold every Start Time goes.
  void SetHold(bool hold);
  // A due Start Time releases the node: it loses its Start Times and Stops.
  void ReleaseIfDue(CTimeSpan now, int extra);

  // --- the builder's path editing (node_array_builder.cpp) -----------------
  // Copies of src's orders as a unit's path takes them from its platoon's:
  // formation orders stay with the platoon, an order without a kind stays
  // plain. The unit, the other unit and the database are the caller's
  // context; none is needed to copy.
  void AppendCopiesOf(const CNodeOrderArray* src, CUnit* unit, CUnit* other, CQorDatabase* db);
  // The clock test's release: a due Start Time removes every Start Time of
  // the node and then its Stops.
  void ExpireStartTimes(CTimeSpan now) { ReleaseIfDue(now, 0); }

  // Every order's marker through its own drawing, in list order, at the
  // node's map point; the number of orders that drew something.
  int DrawAll(float x, float y, CQorGameMap* map, bool show);

  // The first Start Time order; null when none.
  CNOrdStartTime* FirstStartTime() const;

  // The four type names; entry i names type id 1 << i.
  static const std::vector<std::string>& TypeNames();
};
