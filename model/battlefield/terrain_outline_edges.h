#pragma once

#include <vector>

#include "common/archive.h"

class CTerrainArray;

namespace qor {

class MapCanvas;

// The boxes (view pixels of the map's view as it stands, cut to the view)
// of the terrain outlines' segments that cross an edge of the view, or of
// the view as it stood shifted by (dx, dy) before: a line the painter draws
// is stepped from where the picture's edge cuts it, so such a segment's
// pixels depend on where the view's edges lie, and a picture shifted from
// the earlier view must have them drawn again. Outlines of a pen the
// drawing layer writes from the segments' ends (CDC::DrawsPolylineUncut)
// have none.
void AddOutlinesCrossingEdges(const CTerrainArray& terrain, const MapCanvas& map, int dx, int dy,
                              std::vector<CRect>* boxes);

}  // namespace qor
