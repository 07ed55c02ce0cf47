// The round-type column of the builder's fire-mission list.

#include <string>

#include "model/battlefield/fire_mission.h"

// The switch compares the whole value, so a combination such as 3 falls to the default instead of
// being named after one of its bits.
std::string CFireMission::GetAmmoKindName() const {
  switch (m_roundType) {
    case 1: return "HE      ";
    case 2: return "HERAP   ";
    case 4: return "DPICM   ";
    case 8: return "BBDPICM ";
    case 16: return "Smoke   ";
    case 32: return "Chemical";
    case 64: return "Nuclear ";
    case 128: return "Illum   ";
    case 256: return "FASCAM  ";
    case 512: return "PGM     ";
    default: return {};
  }
}
