#pragma once

#include <cmath>
#include <string>

#include "common/archive.h"

namespace qor {

// A stored position is a number: one that is not finite (from a damaged
// file) would reach the map's integer pixels and the route searches, so the
// file is refused as damaged when it is read.
inline void RequireFinitePoint(const CArchive& ar, float x, float y, const char* what) {
  if (ar.IsLoading() && !(std::isfinite(x) && std::isfinite(y))) {
    ar.Fail(ArchiveError::Kind::BadValue, std::string(what) + " position is not a number");
  }
}

}  // namespace qor
