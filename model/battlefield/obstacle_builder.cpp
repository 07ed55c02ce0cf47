// The builder's operations on obstacles: the turned geometry, the selection
// test of the computer sides' obstacles, laying copies in rows, deleting a
// selection and converting a saved array to the other side.
#include <cmath>

#include "common/app_services.h"
#include "common/archive_error.h"
#include "common/geometry.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_rows.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/equipment/list_file.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kNearContact = 40.0f;
constexpr float kRowGap = 5.0f;
constexpr float kProbeAt = 16384.0f;

// Mils to a turn in radians within -pi..pi.
float TurnOf(float mils) {
  float theta = float(double(mils) * kTwoPi * 0.00015625);
  if (theta > 3.1415927f) theta -= float(kTwoPi);
  if (theta < -3.14159f) theta += float(kTwoPi);
  return theta;
}

void Rotate(float theta, float a, float b, float* u, float* v) {
  if (a == 0.0f && b == 0.0f) {
    *u = 0.0f;
    *v = 0.0f;
    return;
  }
  *u = a * std::cos(theta) - b * std::sin(theta);
  *v = a * std::sin(theta) + b * std::cos(theta);
}

void RotateBack(float theta, float a, float b, float* u, float* v) {
  if (a == 0.0f && b == 0.0f) {
    *u = 0.0f;
    *v = 0.0f;
    return;
  }
  const float back = -theta;
  *u = a * std::cos(back) + b * std::sin(back);
  *v = b * std::cos(back) - a * std::sin(back);
}

}  // namespace

// --- geometry ---------------------------------------------------------------------

float CObstacle::GetTurn() const { return TurnOf(float(m_attitude)); }

void CObstacle::RotateOffset(float a, float b, float* u, float* v) const { Rotate(GetTurn(), a, b, u, v); }

void CObstacle::RotateOffsetBack(float a, float b, float* u, float* v) const {
  RotateBack(GetTurn(), a, b, u, v);
}

CRect CObstacle::GetExtent(CQorGameMap*) const {
  float minU = 0.0f;
  float maxU = 0.0f;
  float minV = 0.0f;
  float maxV = 0.0f;
  bool first = true;
  for (int sa : {-1, 1}) {
    for (int sb : {-1, 1}) {
      float u = 0.0f;
      float v = 0.0f;
      RotateOffset(float(sa) * float(m_width) / 2.0f, float(sb) * float(m_length) / 2.0f, &u, &v);
      if (first || u < minU) minU = u;
      if (first || u > maxU) maxU = u;
      if (first || v < minV) minV = v;
      if (first || v > maxV) maxV = v;
      first = false;
    }
  }
  auto whole = [](float value) { return qor::TruncToInt(value + 0.5f); };
  return CRect{whole(minU + m_x), whole(maxV + m_y), whole(maxU + m_x), whole(minV + m_y)};
}

void CBreach::RotateOffset(float a, float b, float* u, float* v) const {
  Rotate(TurnOf(m_angle), a, b, u, v);
}

void CBreach::RotateOffsetBack(float a, float b, float* u, float* v) const {
  RotateBack(TurnOf(m_angle), a, b, u, v);
}

float CBreach::GetAngle() const { return std::atan2(m_x2 - m_x1, m_y2 - m_y1); }

bool CContactArray::IsNearContact(float x, float y) const {
  for (const auto& c : *this) {
    if (c == nullptr) continue;
    const float dx = c->m_x - x;
    const float dy = c->m_y - y;
    if (std::sqrt(dx * dx + dy * dy) < kNearContact) return true;
  }
  return false;
}

// The footprint tested is the rectangle the view draws (InFootprint, as the
// friendly side's test), so a click hits what the author sees.
bool CEnemyObstacle::HitTest(float x, float y, bool needContact) const {
  if (!InFootprint(x, y)) return false;
  if (m_breaches->FindBreachAt(x, y) != qor::kNotSet) return false;
  return !needContact || m_contacts->IsNearContact(x, y);
}

// --- list operations -------------------------------------------------------------

std::unique_ptr<CTaskOrgArray> CObstacleArray::AddObstaclesInRows(int side, const CObstacle* templ,
                                                                  CQorGameMap* map) {
  if (templ == nullptr) return nullptr;
  int count = 0;
  int rows = 0;
  if (!qor::AskCountAndRows("Enter The number of obstacles to be added.",
                            "Enter The number of rows in which to array obstacles.", &count, &rows))
    return nullptr;
  const int perRow = count / rows;
  // Measured away from the origin: the extent's rounding goes toward zero,
  // which at a template standing at (0, 0) would shrink the negative side
  // by one and close the 5-unit gap to 4.
  CObstacle probe(*templ);
  probe.m_x = kProbeAt;
  probe.m_y = kProbeAt;
  const CRect extent = probe.GetExtent(map);
  const float north = qor::NorthernEdge(map);
  const auto* enemyTemplate = dynamic_cast<const CEnemyObstacle*>(templ);
  auto selection = std::make_unique<CTaskOrgArray>();
  selection->m_side = side;
  for (int i = 0; i < count; ++i) {
    const int column = i % perRow;
    const int row = i / perRow;
    std::unique_ptr<CObstacle> copy;
    if (side != 0) {
      copy = enemyTemplate ? std::make_unique<CEnemyObstacle>(*enemyTemplate)
                           : std::make_unique<CEnemyObstacle>();
      if (!enemyTemplate) {
        // A friendly template laid for a computer side keeps its values.
        auto* e = static_cast<CEnemyObstacle*>(copy.get());
        e->m_attitude = templ->m_attitude;
        e->m_width = templ->m_width;
        e->m_length = templ->m_length;
        e->m_density = templ->m_density;
        e->m_type = templ->m_type;
        e->m_time = templ->m_time;
      }
    } else {
      copy = std::make_unique<CObstacle>(*templ);
    }
    copy->m_x = float(column) * float(extent.right - extent.left + int(kRowGap));
    copy->m_y = north + float(row) * float(extent.bottom - extent.top - int(kRowGap));
    copy->CreateMarkers(map, 1);
    const int index = Add(std::move(copy));
    selection->Add(std::make_unique<CTaskOrg>(index, 0));
  }
  return selection;
}

bool CObstacleArray::DeleteSelected(CTaskOrgArray* selection) {
  if (selection == nullptr) return false;
  if (qor::AfxMessageBox("Are you sure you want to delete these obstacles?", "Warning!",
                         qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
    return false;
  qor::RemoveSelectedEntries(selection, GetSize(), [this](int index) { RemoveAt(index); });
  return true;
}

bool ConvertObstacleArraySide(bool toEnemy, CQorGameMap* map) {
  CObstacleArray loaded;
  std::string opened;
  try {
    // An empty name: the open dialog always asks.
    if (!qor::ReadListFile(
            "", toEnemy ? "fob" : "eob", [&](CArchive& ar) { loaded.Serialize(ar); }, opened))
      return false;
  } catch (const qor::ArchiveError& error) {
    qor::AfxMessageBox(error.what(), "", qor::MsgButtons::Ok, qor::MsgIcon::Warning);
    return false;
  }
  loaded.m_name = opened;
  for (const auto& obstacle : loaded) {
    if (obstacle == nullptr) continue;
    ClampPositionToMap(obstacle.get(), map);
    obstacle->CreateMarkers(map, 0);
  }
  std::unique_ptr<CObstacleArray> copy = loaded.CloneForSide(toEnemy, map);
  // An empty name: the save dialog always opens, even to keep a name.
  return copy->SaveAs("", !toEnemy);
}
