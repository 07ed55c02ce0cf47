#pragma once

#include <memory>

class CAITerrain;
class CAITerrainArray;

namespace qor {

// The view's AI terrain clipboard: the Copy tool keeps a copy of the
// topmost object under the click, the Paste tool appends a copy of it
// centred on a click. The copy outlives the tools.
class AITerrainClipboard {
 public:
  AITerrainClipboard();
  ~AITerrainClipboard();
  // True (the tool ends) when an object was there.
  bool Copy(CAITerrainArray& list, float x, float y);
  // True (document modified) when something was kept to paste.
  bool Paste(CAITerrainArray& list, float x, float y);
  const CAITerrain* Kept() const { return m_kept.get(); }
  // The kept copy follows the mouse while the Paste tool waits.
  void MoveKeptTo(float x, float y);

 private:
  std::unique_ptr<CAITerrain> m_kept;
};

}  // namespace qor
