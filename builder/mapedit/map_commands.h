#pragma once

#include <memory>
#include <string>

class CDC;
class CElevationMap;
class CTerrain;
class CTerrainArray;

namespace qor {

// The Map menu's commands on elevation maps and terrain types, headless:
// the menu handlers call them with the view's context and mark the document
// modified when they answer true. Neither elevation-map command touches the
// document: each writes a new ".emp" file and answers whether it did.

// Map > New > New Elevation Map: data or DEM, the map placed on it, its
// pictures, and the file it is written to.
bool NewElevationMapCommand(CDC* dc);
// Map > New > XDM: a DEM converted into a data file.
bool XdmCommand();
// Map > New > Import Harrow Map: a Harrow map file into a new ".emp".
bool ImportHarrowMapCommand(CDC* dc);
// Writes the map as an archive to a full path chosen in a dialog; false
// when it does not open or the write fails.
bool WriteElevationMapTo(CElevationMap& map, const std::string& path);

// Map > Terrain Types > Open: a ".ttp" list in place of the types, the
// areas fitted to it; true when the list changed.
bool OpenTerrainTypes(CTerrainArray& terrain);
// Map > Terrain Types > Save As: the type list as a ".ttp" file.
bool SaveTerrainTypesAs(CTerrainArray& terrain);

// The view's terrain clipboard: the Copy tool keeps a copy of the area
// under the click, the Paste tool appends a copy of it centred on a click.
class TerrainClipboard {
 public:
  TerrainClipboard();
  ~TerrainClipboard();
  // True (the tool ends) when an area was there.
  bool Copy(const CTerrainArray& terrain, float x, float y);
  // True (document modified) when something was kept to paste.
  bool Paste(CTerrainArray& terrain, float x, float y);
  const CTerrain* Kept() const { return m_kept.get(); }
  // The kept copy follows the mouse while the Paste tool waits.
  void MoveKeptTo(float x, float y);

 private:
  std::unique_ptr<CTerrain> m_kept;
};

}  // namespace qor
