#pragma once

class CAITerrainArray;
class CElevationMap;

// The builder's generation of AI help map objects from the elevation map
// alone, behind the Please Wait window (its Cancel stops them, adding
// nothing).

// Appends a grid of 100 m cells marking those too steep to cross; true when
// the grid was added.
bool AnalyzeImpassibleTerrain(CAITerrainArray* list, CElevationMap* map);

// Appends support-by-fire positions found in 2 km blocks for eight
// directions; true when the search ran to its end.
bool FindSupportByFirePositions(CAITerrainArray* list, CElevationMap* map);
