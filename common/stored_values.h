#pragma once

#include <cmath>
#include <string>

#include "common/archive.h"

namespace qor {

// Map sizes are stored in 16 bits, so no map reaches this far from its
// origin; a stored position beyond it (or not a number) comes from a damaged
// file and would overflow the map's integer pixels and the line searches.
constexpr float kFarthestStoredPosition = 1.0e6f;

// A stored position read: one out of reach of every map makes the file
// damaged.
inline void RequireMapPoint(const CArchive& ar, float x, float y, const char* what) {
  auto near = [](float v) { return std::fabs(v) <= kFarthestStoredPosition; };  // false for NaN
  if (ar.IsLoading() && !(near(x) && near(y))) {
    ar.Fail(ArchiveError::Kind::BadValue, std::string(what) + " position lies beyond every map");
  }
}

// Stored offsets, directions and lengths of the same reach: each value of
// `values` must lie within it.
template <class Values>
void RequireStoredReach(const CArchive& ar, const Values& values, const char* what) {
  if (!ar.IsLoading()) return;
  for (float v : values) {
    if (!(std::fabs(v) <= kFarthestStoredPosition)) {
      ar.Fail(ArchiveError::Kind::BadValue, std::string(what) + " beyond every map");
    }
  }
}

}  // namespace qor
