#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"
#include "common/small_object_pool.h"
#include "display/sprite.h"

class CQorGameMap;

namespace qor {
// Type ids of the node-order kinds: bits, so a node's kinds OR into one mask.
namespace node_order {
constexpr int kStop = 0x1;
constexpr int kStartTime = 0x2;
constexpr int kToggle = 0x4;
constexpr int kFormation = 0x8;
}  // namespace node_order

// Start Times meaning "wait until released": the one of explicit holds and
// the one left by the unit when its path runs out. Both lie beyond any mission.
constexpr int64_t kHoldStartTime = 86346549;     // 999 days 09:09:09
constexpr int64_t kPathEndStartTime = 86313600;  // 999 days

// Loads a marker from the application's marker pieces, replacing any held;
// false (and no marker) when the picture is missing. The name is made a
// string only when there are pieces to look in: objects being loaded call
// this from their constructors.
bool LoadMarkerSprite(std::unique_ptr<CSprite>& marker, std::string_view pieceName);
}  // namespace qor

// The piece of a toggle order's node marker; empty for a type without one.
std::string GetToggleMarkerName(int toggleType);
// `bit` when it is one of the standing orders a node can switch (2 ... 0x4000),
// else 0, so that a caller masking with the answer changes nothing.
int IsNodeToggleBit(int bit);

// What happens at a path node. A stored object of the base class is an order
// without a kind.
// Paths load thousands of orders (every kind): their blocks come from the small-object pool.
class CNodeOrder : public CObject, public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CNodeOrder)
 public:
  CNodeOrder() = default;
  ~CNodeOrder() override;
  void Serialize(CArchive& ar) override {}

  // Draws the order's marker centred on the map point into the back buffer;
  // the answer of the sprite's drawing, 0 when nothing was drawn.
  virtual int Draw(float x, float y, CQorGameMap* map, bool show) { return 0; }
  // Told when the node's hold setting changes.
  virtual void HoldChanged(bool hold) {}
  // 2 when the order has come due at elapsed game time `now`, else 0.
  virtual int IsDue(CTimeSpan now, int extra) { return 0; }
  virtual int GetTypeId() const { return 0; }
  virtual std::string GetTypeName() const { return {}; }
  // Reloads the order's markers; true when the main one loaded.
  virtual bool LoadSprites() { return false; }

  // A fresh order of the same kind and values, markers loaded.
  std::unique_ptr<CNodeOrder> Copy() const;
};

class CNOrdStop : public CNodeOrder {
  QOR_DECLARE_SERIAL(CNOrdStop)
 public:
  int GetTypeId() const override { return qor::node_order::kStop; }
  std::string GetTypeName() const override { return "Stop"; }
};

// Holds the node until a time of elapsed game time.
class CNOrdStartTime : public CNodeOrder {
  QOR_DECLARE_SERIAL(CNOrdStartTime)
 public:
  CNOrdStartTime();
  CNOrdStartTime(const CNOrdStartTime& other);
  CNOrdStartTime& operator=(const CNOrdStartTime&) = delete;
  ~CNOrdStartTime() override;
  void Serialize(CArchive& ar) override;

  // Only with its marker and `show`.
  int Draw(float x, float y, CQorGameMap* map, bool show) override;
  int IsDue(CTimeSpan now, int extra) override { return now >= m_startTime ? 2 : 0; }
  int GetTypeId() const override { return qor::node_order::kStartTime; }
  std::string GetTypeName() const override { return "Start Time"; }
  bool LoadIcon();

  CTimeSpan m_startTime;
  std::unique_ptr<CSprite> m_marker;
  bool m_markerLoaded = false;
};

// Switches one standing order on or off at the node.
class CNOrdToggleOrder : public CNOrdStartTime {
  QOR_DECLARE_SERIAL(CNOrdToggleOrder)
 public:
  CNOrdToggleOrder() = default;
  ~CNOrdToggleOrder() override;
  void Serialize(CArchive& ar) override;

  // The marker whatever `show` says; then the turn-off marker for an order
  // that switches off (1 without drawing it for one that switches on).
  int Draw(float x, float y, CQorGameMap* map, bool show) override;
  int IsDue(CTimeSpan now, int extra) override { return 0; }
  int GetTypeId() const override { return qor::node_order::kToggle; }
  std::string GetTypeName() const override { return "Toggle Order"; }
  bool LoadSprites() override;
  bool SetToggle(int toggleType, bool on);

  int m_toggleType = 0;
  int m_switchOn = 0;
  int m_switchOff = 0;
  std::unique_ptr<CSprite> m_offMarker;
  bool m_offMarkerLoaded = false;
};

// Changes formation (a template or a named area) at the node.
class CNOrdFormationOrder : public CNOrdStartTime {
  QOR_DECLARE_SERIAL(CNOrdFormationOrder)
 public:
  CNOrdFormationOrder() = default;
  ~CNOrdFormationOrder() override;
  void Serialize(CArchive& ar) override;

  // The marker whatever `show` says.
  int Draw(float x, float y, CQorGameMap* map, bool show) override;
  int IsDue(CTimeSpan now, int extra) override { return 0; }
  int GetTypeId() const override { return qor::node_order::kFormation; }
  std::string GetTypeName() const override { return "Formation Order"; }
  bool LoadSprites() override;

  std::string m_formationName;
  std::string m_markerName;
};
