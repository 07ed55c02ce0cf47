// The terrain list of the older map layout, read for the import of such
// maps. There is no writer: the builder stores terrain in the current form.
#include "common/archive.h"
#include "model/battlefield/terrain_array.h"

namespace {

using Kind = qor::ArchiveError::Kind;

// The class record before the first element of a class (checked to be the
// expected class, as the archive's class reader would) or the 2-byte
// back-reference before each later one (skipped).
void ReadClassMark(CArchive& ar, const CRuntimeClass& expected, bool* seen) {
  if (*seen) {
    ar.ReadUInt16();
    return;
  }
  if (ar.ReadUInt16() != 0xFFFF) ar.Fail(Kind::BadValue, "A class record was expected");
  ar.ReadUInt16();  // schema
  const uint16_t length = ar.ReadUInt16();
  if (length > ar.BytesLeft()) ar.Fail(Kind::BadCount, "Class name beyond the end of the file");
  std::string name(length, '\0');
  ar.Read(name.data(), length);
  if (name != expected.m_lpszClassName) {
    ar.Fail(Kind::WrongClass, "Found " + name + " where " + expected.m_lpszClassName + " was expected");
  }
  *seen = true;
}

}  // namespace

void CTerrainArray::ReadOldLayout(CArchive& ar) {
  // Read aside first: a damaged list leaves both lists as they were.
  std::vector<std::unique_ptr<CTerrainType>> types;
  std::vector<std::unique_ptr<CTerrain>> areas;
  bool typeSeen = false, areaSeen = false, laneSeen = false;
  // Each old type record holds at least 20 bytes and its 2-byte mark.
  const uint32_t typeCount = ar.ReadCount(22);
  for (uint32_t k = 0; k < typeCount; ++k) {
    ReadClassMark(ar, CTerrainType::kClass, &typeSeen);
    auto type = std::make_unique<CTerrainType>();
    type->m_obstacleKind = ar.ReadInt16();
    type->m_height = ar.ReadInt16();
    type->m_sightFactor = ar.ReadFloat();
    type->m_moveFactor = ar.ReadFloat();
    qor::TerrainPattern pattern;
    pattern.red = ar.ReadInt16();
    pattern.green = ar.ReadInt16();
    pattern.blue = ar.ReadInt16();
    pattern.style = ar.ReadInt16();
    pattern.outlineInvisible = false;
    type->m_colour = pattern;
    type->m_contour = pattern;
    type->m_name = ar.ReadString();
    type->SetPattern(true);
    types.push_back(std::move(type));
  }
  const uint32_t areaCount = ar.ReadCount(8);
  for (uint32_t k = 0; k < areaCount; ++k) {
    ReadClassMark(ar, CTerrain::kClass, &areaSeen);
    auto area = std::make_unique<CTerrain>();
    const uint32_t lanes = ar.ReadCount(24);
    for (uint32_t l = 0; l < lanes; ++l) {
      ReadClassMark(ar, CBreach::kClass, &laneSeen);
      auto lane = std::make_unique<CBreach>();
      lane->m_x1 = ar.ReadFloat();
      lane->m_y1 = ar.ReadFloat();
      lane->m_x2 = ar.ReadFloat();
      lane->m_y2 = ar.ReadFloat();
      lane->m_width = ar.ReadInt16();
      lane->m_angle = ar.ReadInt16();
      lane->m_flag = ar.ReadInt16() == 1 ? 1 : 0;
      area->m_breaches.Add(std::move(lane));
    }
    area->m_typeIndex = ar.ReadInt16();
    const int vertices = ar.ReadInt16();
    if (vertices < 0 || static_cast<uint64_t>(vertices) * 4 > ar.BytesLeft()) {
      ar.Fail(Kind::BadCount, "Vertex count " + std::to_string(vertices) + " beyond the end of the file");
    }
    std::vector<CPoint> points(static_cast<size_t>(vertices));
    for (CPoint& p : points) {
      p.x = ar.ReadInt16();
      p.y = ar.ReadInt16();
    }
    area->SetPoints(std::move(points));
    area->ComputeBounds();
    areas.push_back(std::move(area));
  }
  for (auto& type : types) m_types.Add(std::move(type));
  for (auto& area : areas) m_areas.Add(std::move(area));
}
