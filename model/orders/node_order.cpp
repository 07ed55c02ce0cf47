/*
 * Gives the node orders their copies, archive records and marker pictures. Copy picks the class by
 * type id, carries the values over and loads new sprites, so a copy shares no sprite with its
 * source. The toggle and formation records begin with the start time and then add their own
 * fields; sprites are not stored. Pictures come through LoadMarkerSprite, which needs the
 * application and its marker pieces, and without them an order keeps its values but has no marker.
 * A toggle's or formation's values must therefore be set before LoadSprites runs.
 */
#include "model/orders/node_order.h"

#include "common/app_services.h"
#include "display/sprite.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"

QOR_IMPLEMENT_SERIAL(CNodeOrder, CObject, 1)
QOR_IMPLEMENT_SERIAL(CNOrdStop, CNodeOrder, 1)
QOR_IMPLEMENT_SERIAL(CNOrdStartTime, CNodeOrder, 1)
QOR_IMPLEMENT_SERIAL(CNOrdToggleOrder, CNOrdStartTime, 1)
QOR_IMPLEMENT_SERIAL(CNOrdFormationOrder, CNOrdStartTime, 1)

namespace qor {

bool LoadMarkerSprite(std::unique_ptr<CSprite>& marker, std::string_view pieceName) {
  marker.reset();
  if (!HasApp()) return false;
  const CPieceArray* pieces = GetMarkerPieces();
  if (!pieces) return false;
  marker = MakeCellSprite(*pieces, std::string(pieceName));
  return marker != nullptr;
}

}  // namespace qor

namespace {

// The start time is stored as 32 unsigned bits of seconds.
void SerializeStartTime(CArchive& ar, CTimeSpan& t) {
  // Spans from 0 to 4294967295 seconds come back unchanged, which covers both hold values of the
  // header. A negative span would return as a large positive one.
  if (ar.IsStoring()) {
    ar.WriteUInt32(static_cast<uint32_t>(t.GetTotalSeconds()));
  } else {
    t = CTimeSpan(static_cast<int64_t>(ar.ReadUInt32()));
  }
}

}  // namespace

// Expects a single bit: a mask such as 0x6 matches no case and gives the empty name, which
// LoadSprites takes as no marker. The strings are look-up keys, so respelling one here changes
// which picture is sought.
std::string GetToggleMarkerName(int toggleType) {
  switch (toggleType) {
    case 0x2: return "Node Hold Fire Red";
    case 0x4: return "Node Defilade Grey";
    case 0x8: return "Node Sprint Purple";
    case 0x20: return "Node Smoke Grey";
    case 0x40: return "Node Radiate Red";
    case 0x80: return "Node Max Range Blue";
    case 0x100: return "Node Field Of Fire Blue";
    case 0x200: return "Node March Speed Green";
    case 0x400: return "Node Hide On Contact Grey";
    case 0x800: return "Node Engage On Contact Black";
    case 0x1000: return "Node Bypass Obastacles Green";
    case 0x2000: return "Node Dismount On Contact Grey";
    case 0x4000: return "Node Do Not Emplace Blue";
    default: return {};
  }
}

// Accepts exactly one bit: 0x4 returns 0x4, while 0x6 and 0x1 return 0. It also accepts 0x10, for
// which GetToggleMarkerName has no picture.
int IsNodeToggleBit(int bit) {
  for (int b = 0x2; b <= 0x4000; b <<= 1) {
    if (bit == b) return bit;
  }
  return 0;
}

CNodeOrder::~CNodeOrder() = default;

std::unique_ptr<CNodeOrder> CNodeOrder::Copy() const {
  // The casts below trust the type id, so a class that returns one of these ids must be, or derive
  // from, the class named in its case.
  switch (GetTypeId()) {
    case qor::node_order::kStop: return std::make_unique<CNOrdStop>();
    case qor::node_order::kStartTime: {
      auto& src = static_cast<const CNOrdStartTime&>(*this);
      return std::make_unique<CNOrdStartTime>(src);
    }
    case qor::node_order::kToggle: {
      auto& src = static_cast<const CNOrdToggleOrder&>(*this);
      // Built field by field because the unique_ptr to the turn-off marker rules out a default
      // copy constructor. A field added to the class must be added here too.
      auto copy = std::make_unique<CNOrdToggleOrder>();
      copy->m_startTime = src.m_startTime;
      copy->m_toggleType = src.m_toggleType;
      copy->m_switchOn = src.m_switchOn;
      copy->m_switchOff = src.m_switchOff;
      copy->LoadSprites();
      return copy;
    }
    case qor::node_order::kFormation: {
      auto& src = static_cast<const CNOrdFormationOrder&>(*this);
      auto copy = std::make_unique<CNOrdFormationOrder>();
      copy->m_startTime = src.m_startTime;
      copy->m_formationName = src.m_formationName;
      copy->m_markerName = src.m_markerName;
      copy->LoadSprites();
      return copy;
    }
    default: return std::make_unique<CNodeOrder>();
  }
}

// Also runs as the base constructor of toggle and formation orders, so they begin with this icon
// until their own LoadSprites replaces it.
CNOrdStartTime::CNOrdStartTime() { LoadIcon(); }

CNOrdStartTime::CNOrdStartTime(const CNOrdStartTime& other) : CNodeOrder(), m_startTime(other.m_startTime) {
  LoadIcon();
}

CNOrdStartTime::~CNOrdStartTime() = default;

void CNOrdStartTime::Serialize(CArchive& ar) { SerializeStartTime(ar, m_startTime); }

bool CNOrdStartTime::LoadIcon() {
  m_markerLoaded = qor::LoadMarkerSprite(m_marker, "Start Time Icon");
  return m_markerLoaded;
}

CNOrdToggleOrder::~CNOrdToggleOrder() = default;

// Reading and writing share this sequence, so the order of the calls is the layout of the record.
// A read does not touch the markers; LoadSprites has to follow for them to match the new type.
void CNOrdToggleOrder::Serialize(CArchive& ar) {
  CNOrdStartTime::Serialize(ar);
  ar.Short(m_toggleType);
  ar.Flag(m_switchOn);
  ar.Flag(m_switchOff);
}

bool CNOrdToggleOrder::LoadSprites() {
  m_marker.reset();
  m_markerLoaded = false;
  m_offMarker.reset();
  m_offMarkerLoaded = false;
  const std::string name = GetToggleMarkerName(m_toggleType);
  if (name.empty()) return false;
  m_markerLoaded = qor::LoadMarkerSprite(m_marker, name);
  // Loaded for orders that switch on as well, since Draw uses this flag to choose its answer. It
  // is tried only after the main marker has loaded.
  if (m_markerLoaded) m_offMarkerLoaded = qor::LoadMarkerSprite(m_offMarker, "Node Order Turn Off Red");
  return m_markerLoaded;
}

// Sets exactly one of the two flags, whereas a new order has neither. The values stay set even
// when no marker loads: type 0x10 returns false but is kept.
bool CNOrdToggleOrder::SetToggle(int toggleType, bool on) {
  m_toggleType = toggleType;
  m_switchOn = on ? 1 : 0;
  m_switchOff = on ? 0 : 1;
  return LoadSprites();
}

CNOrdFormationOrder::~CNOrdFormationOrder() = default;

void CNOrdFormationOrder::Serialize(CArchive& ar) {
  CNOrdStartTime::Serialize(ar);
  ar.String(m_formationName);
  ar.String(m_markerName);
}

bool CNOrdFormationOrder::LoadSprites() {
  // A name already set, by a copy or from the archive, wins over the choice here. After a change
  // of m_formationName the old picture therefore stays unless m_markerName is emptied first.
  if (m_markerName.empty()) {
    m_markerName = m_formationName == "Support By Fire" ? "Node Formation Support By Fire Red"
                                                        : "Node Order Turn Off Red";
  }
  m_markerLoaded = qor::LoadMarkerSprite(m_marker, m_markerName);
  return m_markerLoaded;
}
