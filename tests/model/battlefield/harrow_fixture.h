// Harrow map files built from their layout, for tests and fuzz seeds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/archive.h"

namespace qor::testing {

inline void ClassRecord(CArchive& ar, const std::string& name) {
  ar.WriteUInt16(0xFFFF);
  ar.WriteUInt16(1);
  ar.WriteUInt16(static_cast<uint16_t>(name.size()));
  ar.Write(name.data(), name.size());
}

// The older terrain list: one type of a solid fill, one area with a lane.
inline void OldTerrain(CArchive& ar) {
  ar.WriteCount(1);
  ClassRecord(ar, "CTerrainType");
  ar.WriteInt16(8);     // wire
  ar.WriteInt16(6);     // height
  ar.WriteFloat(0.5f);  // vision
  ar.WriteFloat(0.25f);
  ar.WriteInt16(10);
  ar.WriteInt16(20);
  ar.WriteInt16(30);
  ar.WriteInt16(-88);
  ar.WriteString("Hedge");
  ar.WriteCount(1);
  ClassRecord(ar, "CTerrain");
  ar.WriteCount(1);
  ClassRecord(ar, "CBreach");
  for (float v : {1.0f, 2.0f, 3.0f, 4.0f}) ar.WriteFloat(v);
  ar.WriteInt16(12);
  ar.WriteInt16(1600);
  ar.WriteInt16(1);
  ar.WriteInt16(0);  // type index
  ar.WriteInt16(3);
  for (int v : {100, 100, 200, 100, 150, 200}) ar.WriteInt16(static_cast<int16_t>(v));
}

// A Harrow map file: the class record, the name (as a string of a known
// class or as the other product's bytes), the grid and, optionally, the
// older terrain list.
inline std::vector<uint8_t> HarrowFile(bool knownClass, bool terrain, const std::function<int(int, int)>& z) {
  std::vector<uint8_t> bytes;
  CArchive ar(&bytes);
  if (knownClass) {
    ClassRecord(ar, "CElevationMap");
    ar.WriteString("harrow.emp");
  } else {
    ClassRecord(ar, "CHarrowMap");
    const std::string name =
        "\x0a"
        "ridge1.map";
    ar.Write(name.data(), name.size());
  }
  ar.WriteString("ignored");
  for (const char* square : {"UL", "LL", "UR", "LR"}) ar.WriteString(square);
  ar.WriteInt16(447);
  ar.WriteInt16(8025);
  ar.WriteInt16(-5);
  ar.WriteInt16(900);
  for (int x = 0; x < 500; ++x) {
    for (int y = 0; y < 500; ++y) ar.WriteInt16(static_cast<int16_t>(z(x, y)));
  }
  if (terrain) OldTerrain(ar);
  ar.Flush();
  return bytes;
}

}  // namespace qor::testing
