// The document's drawing services for the units of every side and the
// display values the view hands to every unit list.
#include "builder/app/qorsmith_doc.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/scenario/qor_units.h"

void CQorsmithDoc::DrawAllUnits(int orderTool, int arrowFlags) {
  CQorUnits* units = GetUnits();
  CQorGameMap* map = GetGameMap();
  if (!units || !map) return;
  units->DrawAllUnits(map, GetDatabase(), orderTool, arrowFlags);
}

void CQorsmithDoc::ApplyIconStyleToUnits(int style) { UpdateUnitLabels(style != 0); }

void CQorsmithDoc::ApplyIconSizeToUnits(float size) { SetMarkerScale(size); }
