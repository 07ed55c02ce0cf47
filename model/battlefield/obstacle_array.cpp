/*
 * Keeps a list of owned obstacles, in which mine fields, ditches, craters and wire share places
 * with chemical areas, and loads, finds, edits, draws, copies and saves them. Places may be null,
 * so the loops check the pointer first. An index serves as the handle: searches return it, and
 * SelectInRect packs it into task-org entries that the selection methods turn back through
 * Selected, so a selection holds only while the list keeps its order. Loading, adding and attitude
 * edits also build the markers; MoveSelection does not.
 */
#include "model/battlefield/obstacle_array.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/app_services.h"
#include "common/data_file.h"
#include "common/folders.h"
#include "common/geometry.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/mover_class.h"
#include "model/equipment/list_file.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"

QOR_IMPLEMENT_SERIAL(CObstacleArray, CObject, 1)

namespace {

// Lets FilePtr close the file on any way out, an exception included. unique_ptr skips the deleter
// for null, so fclose is not reached when nothing was opened.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens the obstacle file `name` in the data folder; while it does not open,
// the user chooses another inside the data folder, and the extension of the
// choice tells the side: ".fob" friendly, anything else enemy or neutral as
// the user answers. Cancel gives up (null) and changes nothing. `name`
// becomes the stored name of the file opened.
FilePtr ChooseObstacleFile(std::string& name, int* side) {
  FilePtr file;
  bool chosen = false;  // the first name tried is the stored one
  // Hands the opened file out through the captured `file`; returning false asks for another
  // choice. `side` is written only once a file is open, so a choice that fails to open leaves it
  // alone.
  auto tryName = [&](const std::string& stored) {
    const bool fromDialog = chosen;
    chosen = true;
    std::optional<qor::Folders::Path> path = qor::App().GetFolders().Resolve(stored);
    std::error_code ec;
    // The error_code overload keeps a bad path from throwing, and the regular-file test turns away
    // directories, which fopen can open on some platforms.
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return false;
    file.reset(std::fopen(path->c_str(), "rb"));
    if (!file) return false;
    if (fromDialog) {
      std::string ext = std::filesystem::path(stored).extension().string();
      if (!ext.empty()) ext.erase(0, 1);
      // Lower case makes "FOB" count as "fob". The unsigned char parameter matters because tolower
      // is undefined for negative char values.
      std::transform(ext.begin(), ext.end(), ext.begin(),
                     [](unsigned char c) { return char(std::tolower(c)); });
      // Side codes: 0 friendly, 1 enemy, 2 neutral. The question is put even when `side` is null;
      // the answer is then dropped.
      int chosenSide = 0;
      if (ext != "fob") {
        const qor::MsgResult answer = qor::AfxMessageBox(
            "Is this an Enemy Obstacle Array?\nAnswering 'No' will open this Array\nas a Neutral Obstacle "
            "Array.",
            "Question", qor::MsgButtons::YesNo, qor::MsgIcon::Question);
        chosenSide = answer == qor::MsgResult::Yes ? 1 : 2;
      }
      if (side != nullptr) *side = chosenSide;
    }
    return true;
  };
  if (!qor::ChooseDataFile(
          name, "fob", tryName,
          "Friendly Obstacle Array (*.fob)|*.fob|Enemy or Neutral Obstacle Array (*.eob)|*.eob||")) {
    return nullptr;
  }
  return file;
}

}  // namespace

CObstacleArray::CObstacleArray() = default;
CObstacleArray::~CObstacleArray() = default;

// Returns 0 on Cancel with nothing changed, 1 after a load. The old obstacles are destroyed when
// the loaded items are moved in, so pointers and indices taken before the call no longer hold.
int CObstacleArray::LoadFile(int* side, CQorGameMap* map, std::string& fileName) {
  std::string name = fileName;
  FilePtr file = ChooseObstacleFile(name, side);
  if (!file) return 0;
  fileName = name;
  // Read into a fresh array: a damaged file leaves this one as it was.
  CObstacleArray loaded;
  {
    CArchive ar(file.get(), CArchive::load, name);
    loaded.Serialize(ar);
  }
  m_items = std::move(loaded.m_items);
  m_name = name;
  // Obstacles beyond the map's far edges are brought onto it.
  float w = 0.0f;
  float h = 0.0f;
  if (map != nullptr && map->GetMapExtent(&w, &h)) {
    for (const auto& obstacle : m_items) {
      if (obstacle == nullptr) continue;
      // Only the upper bounds are cut: on a map 50000 wide, an x of 52000 becomes 50000. This
      // comes before the markers are built, so they are made for the final position.
      if (obstacle->m_x > w) obstacle->m_x = w;
      if (obstacle->m_y > h) obstacle->m_y = h;
    }
  }
  CreateAllMarkers(map);
  return 1;
}

// Searches backwards because Draw paints forwards: where two obstacles overlap, the later one lies
// on top and is the one found. A hit on a lane counts as much as a hit on the body.
int CObstacleArray::FindObstacleAt(float x, float y, CQorGameMap* map, bool footprintOnly) const {
  for (int i = GetSize() - 1; i >= 0; --i) {
    const CObstacle* o = GetAt(i);
    if (o == nullptr || o->m_type == CObstacle::kChemical || o->GetType() == CObstacle::kChemical) continue;
    if (o->HitTest(x, y, map, footprintOnly) != qor::kNotSet) return i;
  }
  return qor::kNotSet;
}

// Also takes the last match first. An area with zero time is inactive and cannot be hit; a point
// exactly on the circle is outside, since the distance must be less than the radius held in
// m_width.
int CObstacleArray::FindChemAt(float x, float y, CQorGameMap*) const {
  for (int i = GetSize() - 1; i >= 0; --i) {
    const CObstacle* o = GetAt(i);
    if (o == nullptr || o->m_type != CObstacle::kChemical || o->GetType() != CObstacle::kChemical) continue;
    if (o->m_time.GetTotalSeconds() != 0 && qor::Distance(o->m_x, o->m_y, x, y) < float(o->m_width)) return i;
  }
  return qor::kNotSet;
}

// Aircraft are never blocked. typeMask lists the types to ignore, not those to test: 9 (mine field
// 1 + wire 8) passes over both but still tests a tank ditch (2). Zero or less ignores none. `out`
// is written only when 1 is returned, and stays owned by the array.
int CObstacleArray::FindBlockingObstacle(float x, float y, CQorGameMap* map, int moverClass, CObstacle** out,
                                         bool knownOnly, int typeMask) const {
  if ((moverClass & (qor::kMoverRotaryWing | qor::kMoverFixedWing)) != 0) return 0;
  for (const auto& o : m_items) {
    if (o == nullptr) continue;
    if (typeMask > 0 && (typeMask & o->GetType()) != 0) continue;
    if (o->IsBlockedAt(x, y, map, knownOnly) == 1) {
      if (out != nullptr) *out = o.get();
      return 1;
    }
  }
  return 0;
}

// The corners may come in any order, and the edges count as inside. Only the obstacle's position
// is compared, so a footprint that merely reaches into the rectangle is not selected.
std::unique_ptr<CTaskOrgArray> CObstacleArray::SelectInRect(float x1, float y1, float x2, float y2) const {
  auto selection = std::make_unique<CTaskOrgArray>();
  const float left = std::min(x1, x2);
  const float right = std::max(x1, x2);
  const float bottom = std::min(y1, y2);
  const float top = std::max(y1, y2);
  for (int i = 0; i < GetSize(); ++i) {
    const CObstacle* o = GetAt(i);
    if (o == nullptr || o->m_type == CObstacle::kChemical) continue;
    if (o->m_x >= left && o->m_x <= right && o->m_y >= bottom && o->m_y <= top) {
      selection->Add(std::make_unique<CTaskOrg>(i, 0));
    }
  }
  return selection;
}

// Null for entries of a hierarchy kind, whose m_unitIndex is not used as an obstacle index here.
CObstacle* CObstacleArray::Selected(const CTaskOrg* entry) const {
  if (entry == nullptr || entry->IsHierarchyKind()) return nullptr;
  return GetAt(entry->m_unitIndex);
}

// Writes the position directly instead of calling MoveTo, which would drop lanes and contacts.
// Each obstacle is held on the map by itself, so a group pushed against an edge closes up: with dx
// -300, x values 100 and 500 become 0 and 200.
void CObstacleArray::MoveSelection(const CTaskOrgArray* selection, float x1, float y1, float x2, float y2,
                                   CQorGameMap* map) {
  if (selection == nullptr) return;
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  float w = 0.0f;
  float h = 0.0f;
  const bool bounded = map != nullptr && map->GetMapExtent(&w, &h);
  for (const auto& entry : *selection) {
    CObstacle* o = Selected(entry.get());
    if (o == nullptr || o->m_type == CObstacle::kChemical) continue;
    float x = std::max(o->m_x + dx, 0.0f);
    float y = std::max(o->m_y + dy, 0.0f);
    if (bounded) {
      x = std::min(x, w);
      y = std::min(y, h);
    }
    o->m_x = x;
    o->m_y = y;
  }
}

int CObstacleArray::RebuildSelectionMarkers(const CTaskOrgArray* selection, CQorGameMap* map, int state) {
  if (selection == nullptr) return 0;
  for (const auto& entry : *selection) {
    CObstacle* o = Selected(entry.get());
    if (o == nullptr) continue;
    // Set apart from CreateMarkers, which takes over only a nonzero highlight; without this line
    // state 0 would not clear an earlier one.
    o->SetHighlight(state);
    o->CreateMarkers(map, state);
  }
  // Counts the entries of the selection, including those skipped above.
  return selection->GetSize();
}

// The first entry supplies the values shown and must be a non-chemical obstacle, else nothing is
// asked. Only the attitude is taken back and given to the whole selection; chemical entries are
// passed over.
int CObstacleArray::EditSelectionProperties(const CTaskOrgArray* selection, CQorGameMap* map) {
  if (selection == nullptr) return 0;
  const CObstacle* first = Selected(selection->GetAt(0));
  if (first == nullptr || first->m_type == CObstacle::kChemical) return 0;
  qor::obstacle_properties::Values values;
  values.attitude = first->m_attitude;
  values.width = first->m_width;
  values.length = first->m_length;
  values.density = first->m_density;
  values.type = first->m_type;
  // Splits the time into the dialog's fields: 93784 seconds show as 1 day, 2 hours, 3 minutes and
  // 4 seconds.
  values.days = static_cast<int>(first->m_time.GetDays());
  values.hours = first->m_time.GetHours();
  values.minutes = first->m_time.GetMinutes();
  values.seconds = first->m_time.GetSeconds();
  values.several = true;
  if (!qor::obstacle_properties::Ask(&values)) return 0;
  for (const auto& entry : *selection) {
    CObstacle* o = Selected(entry.get());
    if (o == nullptr || o->m_type == CObstacle::kChemical) continue;
    o->m_attitude = values.attitude;
    o->CreateMarkers(map, 1);
  }
  return 1;
}

void CObstacleArray::Draw(CQorGameMap* map) {
  for (const auto& o : m_items) {
    if (o == nullptr) continue;
    // Zero time hides chemical areas only; for other types m_time is no expiry, so they are drawn
    // regardless.
    if (o->GetType() != CObstacle::kChemical || o->m_time.GetTotalSeconds() != 0) o->Draw(map);
  }
}

void CObstacleArray::TimerUpdate() {
  // Read once, so that all obstacles are updated against the same moment.
  const CTimeSpan clock = qor::App().GetElapsedGameTime();
  for (const auto& o : m_items) {
    if (o != nullptr) o->TimerUpdate(clock);
  }
}

void CObstacleArray::CreateAllMarkers(CQorGameMap* map) {
  for (const auto& o : m_items) {
    if (o != nullptr) o->CreateMarkers(map, 0);
  }
}

// Lays a mine field whatever the two unnamed arguments say, without time. Any nonzero side, enemy
// or neutral, gives the class with contacts. The array owns the result; the returned pointer is
// only borrowed.
CObstacle* CObstacleArray::AddObstacle(float x, float y, int attitude, int width, int length, int density,
                                       int, int, int side, CQorGameMap* map) {
  std::unique_ptr<CObstacle> o;
  if (side != 0) {
    o = std::make_unique<CEnemyObstacle>();
  } else {
    o = std::make_unique<CObstacle>();
  }
  o->m_x = x;
  o->m_y = y;
  o->m_attitude = attitude;
  o->m_width = width;
  o->m_length = length;
  o->m_density = density;
  o->m_type = CObstacle::kMineField;
  o->m_time = CTimeSpan();
  o->CreateMarkers(map, 0);
  CObstacle* raw = o.get();
  Add(std::move(o));
  return raw;
}

CChem* CObstacleArray::AddChem(float x, float y, int radius, int density, int seconds, int side,
                               CQorGameMap* map) {
  // The expiry is a point on the game clock, not a duration: 900 seconds laid at elapsed time 3600
  // expire at 4500.
  const CTimeSpan expiry = qor::App().GetElapsedGameTime() + CTimeSpan(seconds);
  std::unique_ptr<CChem> chem;
  if (side != 0) {
    chem = std::make_unique<CEnemyChem>(x, y, radius, density, expiry, nullptr);
  } else {
    chem = std::make_unique<CChem>(x, y, radius, density, expiry);
  }
  chem->CreateMarkers(map, 0);
  CChem* raw = chem.get();
  Add(std::move(chem));
  return raw;
}

// Builds new objects from the basic values rather than using the copy constructors: lanes, the
// fired state and contacts are not passed on, so an enemy copy starts with no contacts. Null
// places are left out, so indices in the copy can differ from those here.
std::unique_ptr<CObstacleArray> CObstacleArray::CloneForSide(bool enemy, CQorGameMap* map) const {
  auto copy = std::make_unique<CObstacleArray>();
  copy->m_name = "*.fob";
  for (const auto& o : m_items) {
    if (o == nullptr) continue;
    if (o->GetType() == CObstacle::kChemical) {
      // Chemical copies get their markers when the caller builds them.
      if (enemy) {
        copy->Add(std::make_unique<CEnemyChem>(o->m_x, o->m_y, o->m_width, o->m_density, o->m_time, nullptr));
      } else {
        copy->Add(std::make_unique<CChem>(o->m_x, o->m_y, o->m_width, o->m_density, o->m_time));
      }
    } else if (enemy) {
      copy->Add(std::make_unique<CEnemyObstacle>(o->m_x, o->m_y, o->m_attitude, o->m_width, o->m_length,
                                                 o->m_density, o->m_type, o->m_time, nullptr, map));
    } else {
      copy->Add(std::make_unique<CObstacle>(o->m_x, o->m_y, o->m_attitude, o->m_width, o->m_length,
                                            o->m_density, o->m_type, o->m_time, map));
    }
  }
  return copy;
}

// The stored name changes only after a successful write, so a failed save keeps the old one.
bool CObstacleArray::SaveAs(const std::string& name, bool friendly) {
  std::string written = name;
  if (!qor::SaveDataObject(written, friendly ? "fob" : "eob", *this)) return false;
  m_name = written;
  return true;
}
