/*
 * Moves values between the members of the three property dialogs and their controls, and handles
 * the region's Delete and the SBF's Auto-Fill buttons. Each DoDataExchange serves both directions,
 * filling the controls or reading them back. Flag words go through tables that tie a check box to
 * a bit, all handled by one helper. The SBF direction is kept in radians but edited as whole mils.
 */
#include "model/battlefield/ai_terrain_builder_dialogs.h"

#include <climits>

#include "model/battlefield/ai_terrain_array.h"

namespace {

using Bit = CAITerrainRegionDialog::Bit;

// One check box per bit, read and written through the flag word.
void CheckBits(qor::DataExchange& dx, const std::vector<Bit>& bits, int& flags) {
  // Only bits listed in the table can change, and others pass through. The region table has no
  // 0x10, so flags 0x11 with every box unticked become 0x10.
  for (const Bit& b : bits) {
    bool on = (flags & b.bit) != 0;
    dx.Check(b.id, on);
    flags = on ? (flags | b.bit) : (flags & ~b.bit);
  }
}

}  // namespace

// --- region -----------------------------------------------------------------------

const std::vector<Bit>& CAITerrainRegionDialog::Restrictions() {
  // Aerial Observation last, as OK reads them.
  static const std::vector<Bit> bits = {
      {1462, 0x01, "No Vehicular"},  {1463, 0x02, "No Dismounted"}, {1464, 0x04, "No Rotary Wing"},
      {1465, 0x08, "No Fixed Wing"}, {1466, 0x20, "Observation"},   {1467, 0x40, "Aerial Observation"},
  };
  return bits;
}

CAITerrainRegionDialog::CAITerrainRegionDialog() : m_subordinates(std::make_unique<CAITerrainArray>()) {}
CAITerrainRegionDialog::~CAITerrainRegionDialog() = default;

std::string CAITerrainRegionDialog::HelpText() const {
  return "Select \"SPACE\" when you have finished drawing the route.  Select \"Tab\" to finish and add a "
         "route through this Region Object.";
}

std::vector<std::string> CAITerrainRegionDialog::SubordinateNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < m_subordinates->GetSize(); ++i) {
    const CAITerrain* item = m_subordinates->GetAt(i);
    // A null entry gives an empty name, so positions in the result match the list's indexes.
    names.push_back(item != nullptr ? item->GetName() : std::string());
  }
  return names;
}

bool CAITerrainRegionDialog::PressButton(int id) {
  if (id != kDelete) return false;
  const std::string selected = ControlText(kSubordinates);
  if (selected.empty()) return false;
  // The match is by name, so of two subordinates with the same name the first in the list goes.
  const bool deleted = m_subordinates->DeleteByName(selected);
  // With the selection emptied, another press does nothing until a new name is picked.
  if (deleted) SetControlText(kSubordinates, "");
  return deleted;
}

void CAITerrainRegionDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_name);
  CheckBits(dx, Restrictions(), m_flags);
  dx.Check(kMustBypass, m_mustBypass);
}

// --- route ------------------------------------------------------------------------

const std::vector<Bit>& CAITerrainRouteDialog::RouteTypes() {
  static const std::vector<Bit> bits = {
      {1468, 0x01, "Vehicular"},
      {1469, 0x02, "Dismounted"},
      {1309, 0x04, "Rotary Wing"},
      {1308, 0x08, "Fixed Wing"},
  };
  // A control id has meaning only within its own dialog: 1309 is bit 0x04 here but 0x0100 among
  // the BOS flags.
  return bits;
}

std::string CAITerrainRouteDialog::HelpText() const {
  return "Select \"SPACE\" when you have finished drawing the route.  Select \"Tab\" to set the leg width.";
}

void CAITerrainRouteDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_name);
  CheckBits(dx, RouteTypes(), m_flags);
  dx.Check(kAbove45, m_above45);
  dx.Int(kWidth, m_width, INT_MIN, INT_MAX);
}

// --- support-by-fire position -----------------------------------------------------------

const std::vector<Bit>& CAITerrainSBFDialog::BosFlags() {
  static const std::vector<Bit> bits = {
      {1302, 0x0001, "Attack"},      {1310, 0x0002, "Artillery"},  {1304, 0x0004, "AT"},
      {1102, 0x0008, "Dismount"},    {1306, 0x0010, "Intel"},      {1307, 0x0020, "Recon"},
      {1312, 0x0040, "Air Defense"}, {1308, 0x0080, "Fixed Wing"}, {1309, 0x0100, "Rotary Wing"},
      {1303, 0x0200, "Troop Carry"}, {1311, 0x0400, "Engineer"},   {1313, 0x0800, "CSS"},
      {1314, 0x1000, "C2"},          {1316, 0x2000, "Observer"},
  };
  return bits;
}

std::string CAITerrainSBFDialog::HelpText() const {
  return "Select \"SPACE\" when you have finished drawing the SBF.  Select \"Tab\" to set the direction and "
         "BOS Flags.";
}

// A full circle is 6400 mils, and 6400 / 2π is 1018.5916. The added 0.5 rounds to the nearest mil
// for directions from 0 up: π/2 gives 1600.
int CAITerrainSBFDialog::RadiansToMils(float radians) {
  return static_cast<int>(static_cast<double>(radians) * 1018.5916 + 0.5);
}

float CAITerrainSBFDialog::MilsToRadians(int mils) { return static_cast<float>(mils * 0.0009817478); }

bool CAITerrainSBFDialog::PressButton(int id) {
  if (id != kAutoFill) return false;
  // Typed edits are read first, because the refill below would overwrite them. If they cannot be
  // read, the flags stay unticked.
  if (!UpdateData(true)) return false;
  // kAllBos is the 14 bits of BosFlags together, 0x0001 to 0x2000, so a flag added to the table
  // must be added there too.
  m_bos = kAllBos;
  UpdateData(false);
  return true;
}

void CAITerrainSBFDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_name);
  dx.Int(kViewRange, m_viewRange, INT_MIN, INT_MAX);
  int mils = RadiansToMils(m_direction);
  dx.Int(kDirection, mils, INT_MIN, INT_MAX);
  // Filling the controls leaves the exact angle alone; a successful save snaps it to a whole mil.
  // For example, 1.0 radian shows as 1019 and comes back as about 1.0004.
  if (dx.IsSaving() && !dx.Failed()) m_direction = MilsToRadians(mils);
  CheckBits(dx, BosFlags(), m_bos);
}
