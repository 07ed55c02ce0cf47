#pragma once

#include <functional>
#include <string>

#include "model/battlefield/hole.h"

class CQorGameMap;
class CTaskOrgArray;

// Keeps an edited object's position (a hole, an obstacle) on the map's far
// edges: an x beyond the map's width becomes the width, a y beyond its height
// the height; smaller values stay. Nothing without a map extent.
template <class T>
void ClampPositionToMap(T* object, const CQorGameMap* map) {
  float w = 0.0f;
  float h = 0.0f;
  if (object == nullptr || !qor::GetMapExtent(map, &w, &h)) return;
  if (object->m_x > w) object->m_x = w;
  if (object->m_y > h) object->m_y = h;
}

namespace qor {
// The counts of a rows command: how many objects (1..100) under the first
// prompt, then in how many rows (1..that number) under the second. False
// when either number dialog is cancelled.
bool AskCountAndRows(const std::string& countPrompt, const std::string& rowsPrompt, int* count, int* rows);
// The map's northern edge in map units (its extent's height); -99 without
// one.
float NorthernEdge(const CQorGameMap* map);
// Removes, through `remove`, the objects of a list of `size` that the plain
// entries of the selection name, in order; after each removal the other
// plain entries above the removed index are decreased, so later entries
// keep naming the same objects. Entries outside the list are skipped.
void RemoveSelectedEntries(CTaskOrgArray* selection, int size, const std::function<void(int)>& remove);
}  // namespace qor
