// The line-of-sight calls a detection pass makes between two lists, and the
// 100 m samples those lines look at before they answer: what a bare loop of
// look-ups over exactly that work walks. Beside them, what a pass's own
// lines read, noted by the lines themselves, and bare look-ups of exactly
// that. Shared by the detection benchmarks.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/sight_sample_log.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/plain_terrain.h"

namespace qor::bench {

// The line-of-sight calls of the pairs whose apparent distance is within
// twice the observer's view range (ground ends, no smoke, full daylight),
// the units of `a` looking at those of `b`, then `b` at `a`; units out of
// play or without a record neither look nor are seen.
struct SightCall {
  float x1, y1, x2, y2, eye, top;
  int observerClass, targetClass;
  const CUnit* observer;
  const CUnit* target;
};

inline std::vector<SightCall> SightCalls(CQorDatabase* db, const CUnitArray& a, const CUnitArray& b) {
  std::vector<SightCall> calls;
  for (int side = 0; side < 2; ++side) {
    const CUnitArray& observers = side == 0 ? a : b;
    const CUnitArray& targets = side == 0 ? b : a;
    for (const auto& o : observers) {
      CVehicle* ov = o && !o->IsUnavailable(0) ? o->GetVehicle(db) : nullptr;
      if (!ov) continue;
      for (const auto& t : targets) {
        CVehicle* tv = t && !t->IsUnavailable(0) ? t->GetVehicle(db) : nullptr;
        if (!tv) continue;
        const float d = std::hypot(t->m_x - o->m_x, t->m_y - o->m_y);
        const float apparent = o->GetApparentDistance(t.get(), db, nullptr, tv, ov, d, 1.0f);
        if (2.0f * static_cast<float>(ov->m_viewRange) < apparent) continue;
        calls.push_back({o->m_x, o->m_y, t->m_x, t->m_y, ov->GetTotalHeight(), tv->GetTotalHeight(),
                         ov->GetMoverClass(), tv->GetMoverClass(), o.get(), t.get()});
      }
    }
  }
  return calls;
}

// Each line's samples as its start, direction and count.
struct SampleRun {
  float x1, y1, sinB, cosB;
  int samples;
};

inline std::vector<SampleRun> SampleRuns(const CElevationMap& ground, const std::vector<SightCall>& calls) {
  std::vector<SampleRun> runs;
  runs.reserve(calls.size());
  for (const SightCall& c : calls) {
    const qor::mapgen::PlainSight plain = qor::mapgen::PlainLineOfSight(
        ground, c.x1, c.y1, c.x2, c.y2, c.eye, c.top, c.observerClass, c.targetClass);
    const float bearing = std::atan2((c.x2 - c.x1) * 10.0f, (c.y2 - c.y1) * 10.0f);
    runs.push_back({c.x1, c.y1, std::sin(bearing), std::cos(bearing), plain.samples});
  }
  return runs;
}

inline int64_t SampleCount(const std::vector<SampleRun>& runs) {
  int64_t n = 0;
  for (const SampleRun& r : runs) n += r.samples;
  return n;
}

// Bare bilinear look-ups of exactly those samples and nothing else.
inline int LookUpSamples(const CElevationMap& ground, const std::vector<SampleRun>& runs) {
  int sum = 0;
  for (const SampleRun& run : runs) {
    for (int k = 1; k <= run.samples; ++k) {
      const float r = 100.0f * k;
      sum +=
          ground.ElevationAt((run.x1 * 10.0f + r * run.sinB) * 0.1f, (run.y1 * 10.0f + r * run.cosB) * 0.1f);
    }
  }
  return sum;
}

// What the lines of `run` (on one thread) read of the ground, and the
// lengths and bearings they work out, as the lines note them.
template <typename Run>
qor::SightSampleLog RecordSightReads(Run&& run) {
  qor::SightSampleLog log;
  qor::SetSightSampleLog(&log);
  run();
  qor::SetSightSampleLog(nullptr);
  return log;
}

// Bare look-ups of exactly the places noted, in their order, and nothing
// else.
inline int LookUpReads(const CElevationMap& ground, const qor::SightSampleLog& log) {
  int sum = 0;
  for (const qor::SightSamplePoint& p : log.points) sum += ground.ElevationAt(p.x, p.y);
  return sum;
}

// Bare look-ups of the ground at the ends the lines took on the spot, and
// of the sets of areas there and at the places where the lines asked the
// cover, in their order, and nothing else: the index's part of the reads.
inline uint32_t LookUpSets(const CElevationMap& ground, const qor::SightSampleLog& log) {
  const qor::TerrainIndex& index = ground.GetTerrain()->GetIndex();
  uint32_t sum = 0;
  for (const qor::SightSamplePoint& p : log.ends) {
    sum += static_cast<uint32_t>(ground.ElevationAt(p.x, p.y));
    sum += index.SetAt(static_cast<int>(p.x + 0.5f), static_cast<int>(p.y + 0.5f));
  }
  for (const qor::SightSamplePoint& p : log.covers) {
    sum += index.SetAt(static_cast<int>(p.x + 0.5f), static_cast<int>(p.y + 0.5f));
  }
  return sum;
}

// Bare look-ups of the cover at exactly the places where the lines asked
// it, in their order, and nothing else: each point's set of areas, and the
// cover of a set only where it differs from the point before's (as a line
// keeps it from one sample to the next).
inline float LookUpCovers(const CElevationMap& ground, const qor::SightSampleLog& log) {
  const qor::TerrainProbe probe(*ground.GetTerrain());
  qor::TerrainProbe::CoverMemo memo;
  float sum = 0;
  for (const qor::SightSamplePoint& p : log.covers) {
    int cover = 0;
    float factor = 1.0f;
    if (p.x >= 0.0f && p.y >= 0.0f && p.x < 1e9f && p.y < 1e9f) {
      probe.CoverAtInside(p.x, p.y, nullptr, &cover, &factor, &memo);
    } else {
      probe.CoverAt(p.x, p.y, nullptr, &cover, &factor);
    }
    sum += factor + static_cast<float>(cover);
  }
  return sum;
}

// The lengths noted, and the bearings with their sine and cosine: exactly
// the ones the lines worked out, nothing else.
inline float WorkOutDirections(const qor::SightSampleLog& log) {
  float sum = 0;
  for (const qor::SightSamplePoint& d : log.lengths) sum += std::sqrt(d.x * d.x + d.y * d.y);
  for (const qor::SightSamplePoint& d : log.bearings) {
    const float bearing = std::atan2(d.x, d.y);
    sum += std::sin(bearing) + std::cos(bearing);
  }
  return sum;
}

}  // namespace qor::bench
