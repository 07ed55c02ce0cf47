/*
 * Keeps a private clone of an AI terrain object and adds further clones of it to a list, so the
 * kept object is independent of both the list it came from and the lists it goes to. A copy that
 * finds nothing leaves the earlier one in place.
 */
#include "builder/mapedit/ai_terrain_clipboard.h"

#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"

namespace qor {

AITerrainClipboard::AITerrainClipboard() = default;
// Defaulted here because the header only forward declares CAITerrain, and unique_ptr needs the
// full type to delete it.
AITerrainClipboard::~AITerrainClipboard() = default;

bool AITerrainClipboard::Copy(CAITerrainArray& list, float x, float y) {
  const CAITerrain* found = list.FindTopmostAt(x, y);
  if (found == nullptr) return false;
  m_kept = found->Clone();
  return true;
}

bool AITerrainClipboard::Paste(CAITerrainArray& list, float x, float y) {
  if (!m_kept) return false;
  // Cloned again so that the kept object stays available for the next paste.
  std::unique_ptr<CAITerrain> copy = m_kept->Clone();
  copy->MoveCentreTo(x, y);
  list.Add(std::move(copy));
  return true;
}

void AITerrainClipboard::MoveKeptTo(float x, float y) {
  if (m_kept) m_kept->MoveCentreTo(x, y);
}

}  // namespace qor
