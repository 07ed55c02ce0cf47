/*
 * Keeps the tables of line-of-sight answers in step with the ground, the list sizes and the ends
 * of the lines. Survey compares the ground with the one last seen, and on a difference sets the
 * version of each end to 0, so entries stamped earlier no longer match. A Turn gathers one
 * observer's new row, as a prefix of the kept row or in the table's `next`, and its destructor
 * puts it in place. A Stage does so with rows the caller owns, handed over by Finish. Both draw
 * versions from the table's counter, which goes back to 1 only once the rows are empty.
 */
#include "model/units/sight_memo.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_capability.h"
#include "model/battlefield/terrain_index.h"

namespace qor {

namespace {

// Versions stay below the top bit; a table that runs out starts afresh.
constexpr uint32_t kLastVersion = 0x7fffffffu;

}  // namespace

// Flattens the terrain into words and compares them with the last call's, so a change made in
// place is found without a stamp. Floats go in as bits: 0.0 and -0.0 differ, and a NaN that stays
// as it is counts as unchanged.
uint64_t TerrainReadings::Generation(const CTerrainArray* terrain) {
  std::vector<uint32_t>& w = m_scratch;
  w.clear();
  auto pointer = [&](const void* p) {
    const auto bits = reinterpret_cast<uintptr_t>(p);
    w.push_back(static_cast<uint32_t>(bits));
    // Widened first, as shifting a 32-bit uintptr_t by 32 would be undefined.
    w.push_back(static_cast<uint32_t>(static_cast<uint64_t>(bits) >> 32));
  };
  auto real = [&](float f) { w.push_back(std::bit_cast<uint32_t>(f)); };
  pointer(terrain);
  if (terrain) {
    w.push_back(static_cast<uint32_t>(terrain->m_types.GetSize()));
    for (const auto& type : terrain->m_types) {
      pointer(type.get());
      if (!type) continue;
      w.push_back(static_cast<uint32_t>(type->m_height));
      real(type->m_sightFactor);
      const CTTCapStructure* s = type->GetStructure();
      pointer(s);
      if (!s) continue;
      for (int c = 0; c < CTTCapStructure::kColumns; ++c) {
        w.push_back(s->m_accept[c] ? 1u : 0u);
        real(s->m_indirectFire[c]);
        real(s->m_directFire[c]);
        real(s->m_size[c]);
        w.push_back(static_cast<uint32_t>(s->m_altitude[c]));
      }
    }
    w.push_back(static_cast<uint32_t>(terrain->m_areas.GetSize()));
    for (const auto& area : terrain->m_areas)
      w.push_back(area ? static_cast<uint32_t>(area->m_typeIndex) : ~0u);
  }
  if (m_generation == 0 || w != m_words) {
    // The old words' storage becomes the next call's scratch.
    m_words.swap(w);
    ++m_generation;
  }
  return m_generation;
}

void SightMemo::Survey(const CElevationMap& ground) {
  SightGround g;
  g.elevation = &ground;
  g.width = ground.m_width;
  g.height = ground.m_height;
  g.posts = ground.PostStamp();
  const CTerrainArray* terrain = ground.GetTerrain();
  g.terrain = terrain;
  g.areaStamp = terrain ? terrain->m_areas.Stamp() : 0;
  g.geometryEpoch = TerrainGeometryEpoch();
  g.readings = m_readings.Generation(terrain);
  // The first Survey lands here too, since m_ground starts with a null elevation.
  if (!(g == m_ground)) {
    ForgetVersions();
    m_ground = g;
  }
}

SightMemo::Turn::~Turn() {
  // With 40 answers a row may keep 26 unused places (40 / 4 + 16) before it is shrunk.
  std::vector<Entry>& row = m_table->rows[static_cast<size_t>(m_observer)];
  if (m_copied) {
    row.swap(m_table->next);
  } else {
    // The new row is the kept row's first answers; those after were not
    // asked again.
    row.resize(std::min(m_same, row.size()));
  }
  // A row that grew in this turn holds up to twice its answers: kept
  // answers are most of detection's memory with many units in sight.
  if (row.capacity() - row.size() > row.size() / 4 + kSlackEntries) row.shrink_to_fit();
  // After a swap this holds the replaced row; clearing drops its entries but keeps the storage for
  // the next turn.
  m_table->next.clear();
}

uint32_t SightMemo::NewVersion(Table* table, std::vector<SightEnd>& ends, std::vector<uint32_t>& versions,
                               size_t slot, const SightEnd& end) {
  // Every version given: nothing kept may be taken for a later one.
  if (table->nextVersion >= kLastVersion) StartAfresh(table);
  // Stored only after StartAfresh, which would set this slot's version back to 0.
  ends[slot] = end;
  versions[slot] = table->nextVersion++;
  return versions[slot];
}

// Rows must go together with the versions: once the counter is back at 1, an old entry stamped 1
// could match a new end. The ends may stay, as version 0 keeps them from being compared.
void SightMemo::StartAfresh(Table* table) {
  for (auto& row : table->rows) row.clear();
  table->next.clear();
  std::fill(table->observerVersions.begin(), table->observerVersions.end(), 0u);
  std::fill(table->targetVersions.begin(), table->targetVersions.end(), 0u);
  table->nextVersion = 1;
}

SightMemo::Turn::Turn(SightMemo& memo, const CUnitArray* targets, int targetArrayIndex, int observers,
                      int targetCount, int observer)
    : m_table(memo.TableFor(targets, targetArrayIndex, observers, targetCount)), m_observer(observer) {
  m_table->next.clear();
}

SightMemo::Table* SightMemo::TableFor(const CUnitArray* targets, int targetArrayIndex, int observers,
                                      int targetCount) {
  Table* table = TableOfTargets(m_tables, targets, targetArrayIndex);
  // A table just added has both counts 0, so it is sized here as well. The Table is reset in
  // place, which leaves its address as it was.
  if (table->observers != observers || table->targetCount != targetCount) {
    // Units came or went: what was kept is dropped.
    const uint32_t version = table->nextVersion;
    *table = Table{};
    table->targets = targets;
    table->targetArrayIndex = targetArrayIndex;
    table->observers = observers;
    table->targetCount = targetCount;
    table->nextVersion = version;
    // A negative count becomes 0 rather than a huge size_t.
    const auto n = static_cast<size_t>(std::max(observers, 0));
    const auto m = static_cast<size_t>(std::max(targetCount, 0));
    table->observerEnds.resize(n);
    table->observerVersions.assign(n, 0u);
    table->targetEnds.resize(m);
    table->targetVersions.assign(m, 0u);
    table->rows.resize(n);
  }
  return table;
}

SightMemo::Stage::Stage(SightMemo& memo, const CUnitArray* targets, int targetArrayIndex, int observers,
                        int targetCount)
    : m_table(memo.TableFor(targets, targetArrayIndex, observers, targetCount)) {
  // A call gives each end at most one version.
  const uint64_t room =
      static_cast<uint64_t>(std::max(observers, 0)) + static_cast<uint64_t>(std::max(targetCount, 0)) + 1;
  // Give raises the counter without a check, so the restart must come now, before threads read the
  // rows. Ten observers and 200 targets need room for 211; the sum is 64-bit and cannot wrap.
  if (m_table->nextVersion + room >= kLastVersion) StartAfresh(m_table);
}

void SightMemo::Stage::Keep(int observer, int target, const SightAnswer& answer, Row* row) const {
  const Table& t = *m_table;
  // Target 5, clear and not below the bar, is stored as 0x80000005; an index must therefore fit in
  // the low 30 bits.
  const uint32_t flags = (answer.clear != 0 ? kClearBit : 0u) | (answer.belowBar ? kBelowBarBit : 0u);
  const Entry entry{static_cast<uint32_t>(target) | flags,
                    t.observerVersions[static_cast<size_t>(observer)],
                    t.targetVersions[static_cast<size_t>(target)],
                    answer.bearing,
                    answer.range,
                    answer.visibility,
                    answer.blocker};
  // Only this observer's turn reads or changes its kept row until Finish.
  Append(t.rows[static_cast<size_t>(observer)], &row->m_entries, &row->m_same, &row->m_copied, entry);
}

void SightMemo::Stage::Finish(int observer, Row* row) {
  std::vector<Entry>& kept = m_table->rows[static_cast<size_t>(observer)];
  if (row->m_copied) {
    kept.swap(row->m_entries);
  } else {
    // The new row is the kept row's first answers; those after were not
    // asked again.
    kept.resize(row->m_same);
  }
  // After a swap `row` holds the replaced answers, which must not leak into the next observer's
  // row.
  row->Clear();
  // As a turn's row: room well past its answers is given back.
  Fit(&kept);
}

// Rows and counters stay. An end at version 7 gets, say, 12 when next asked, so its old entries
// fail the match but still offer their blocker as a hint.
void SightMemo::ForgetVersions() {
  for (const auto& t : m_tables) {
    std::fill(t->observerVersions.begin(), t->observerVersions.end(), 0u);
    std::fill(t->targetVersions.begin(), t->targetVersions.end(), 0u);
  }
}

// Counts capacity, not size, so unused room is included; the terrain readings are left out.
size_t SightMemo::Bytes() const {
  size_t bytes = 0;
  for (const auto& t : m_tables) {
    bytes += sizeof(Table);
    bytes += t->observerEnds.capacity() * sizeof(SightEnd) + t->targetEnds.capacity() * sizeof(SightEnd);
    bytes += (t->observerVersions.capacity() + t->targetVersions.capacity()) * sizeof(uint32_t);
    bytes += t->rows.capacity() * sizeof(std::vector<Entry>) + t->next.capacity() * sizeof(Entry);
    for (const auto& row : t->rows) bytes += row.capacity() * sizeof(Entry);
  }
  return bytes;
}

// Includes answers whose versions no longer match, which stay until their observer's row is
// replaced.
size_t SightMemo::Answers() const {
  size_t n = 0;
  for (const auto& t : m_tables) {
    for (const auto& row : t->rows) n += row.size();
  }
  return n;
}

}  // namespace qor
