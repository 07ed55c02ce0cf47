// The import of an elevation grid made by the sibling Harrow product.
#include "common/app_services.h"
#include "common/archive_error.h"
#include "model/battlefield/elevation_map.h"

namespace {

using Kind = qor::ArchiveError::Kind;

constexpr int kHarrowPosts = 500;
// The longest name field taken byte by byte.
constexpr size_t kMostNameBytes = 255;

}  // namespace

bool CElevationMap::ImportHarrowMap(CArchive& ar) {
  if (ar.IsStoring()) return false;
  // Read aside: a damaged file leaves no map behind it.
  CElevationMap read;
  read.m_name = m_name;
  try {
    // The class record of the map object.
    if (ar.ReadUInt16() != 0xFFFF) ar.Fail(Kind::BadValue, "The file does not begin with a class record");
    ar.ReadUInt16();  // schema
    const uint16_t length = ar.ReadUInt16();
    if (length > ar.BytesLeft()) ar.Fail(Kind::BadCount, "Class name beyond the end of the file");
    std::string className(length, '\0');
    ar.Read(className.data(), length);
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    if (cls != nullptr && cls->m_pfnCreateObject != nullptr) {
      read.m_name = ar.ReadString();
    } else {
      // A class of the other product: its name field is taken as it lies,
      // length byte and all, up to the first "." and the three bytes after.
      std::string bytes;
      for (;;) {
        if (bytes.size() >= kMostNameBytes) ar.Fail(Kind::BadCount, "The map's name has no end");
        const char c = static_cast<char>(ar.ReadByte());
        bytes += c;
        if (c == '.') break;
      }
      for (int k = 0; k < 3; ++k) bytes += static_cast<char>(ar.ReadByte());
      read.m_name += bytes;
    }
    ar.ReadString();
    read.m_northSquare = ar.ReadString();
    read.m_originSquare = ar.ReadString();
    read.m_northEastSquare = ar.ReadString();
    read.m_eastSquare = ar.ReadString();
    read.m_originEasting = ar.ReadInt16();
    read.m_originNorthing = ar.ReadInt16();
    read.m_minElevation = ar.ReadInt16();
    read.m_maxElevation = ar.ReadInt16();
    if (ar.BytesLeft() < size_t{2} * kHarrowPosts * kHarrowPosts) {
      ar.Fail(Kind::BadCount, "The elevation grid ends early");
    }
    read.CreateGrid(10 * kHarrowPosts, 10 * kHarrowPosts);
    std::vector<int16_t> posts(static_cast<size_t>(kHarrowPosts) * kHarrowPosts);
    for (int16_t& e : posts) e = ar.ReadInt16();
    read.SetPosts(std::move(posts));
    if (qor::App().MessageBox("Do you wish to import the terrain objects for this map?", "Question",
                              qor::MsgButtons::YesNo, qor::MsgIcon::Question) == qor::MsgResult::Yes) {
      read.m_terrain->ReadOldLayout(ar);
    }
  } catch (const qor::ArchiveError& e) {
    qor::AfxMessageBox("The Harrow map could not be imported: " + std::string(e.what()), "Error",
                       qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return false;
  }
  m_name = std::move(read.m_name);
  m_northSquare = std::move(read.m_northSquare);
  m_originSquare = std::move(read.m_originSquare);
  m_northEastSquare = std::move(read.m_northEastSquare);
  m_eastSquare = std::move(read.m_eastSquare);
  m_originEasting = read.m_originEasting;
  m_originNorthing = read.m_originNorthing;
  m_minElevation = read.m_minElevation;
  m_maxElevation = read.m_maxElevation;
  m_width = read.m_width;
  m_height = read.m_height;
  m_columns = read.m_columns;
  m_rows = read.m_rows;
  m_grid = std::move(read.m_grid);
  // The terrain read is appended to the map's own.
  for (auto& type : read.m_terrain->m_types.Elements()) m_terrain->m_types.Add(std::move(type));
  while (!read.m_terrain->m_areas.IsEmpty()) m_terrain->m_areas.Add(read.m_terrain->m_areas.Detach(0));
  TouchPosts();
  ComputeGridLineOffsets();
  m_appearance = 1;
  AskAppearance();
  return true;
}
