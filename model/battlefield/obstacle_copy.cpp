// The builder's copies of obstacles and of their lane and contact lists.
#include "display/sprite.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/obstacle.h"

// The lanes are copied into a new CBreachArray, so other.m_breaches must not be null. Marker and
// highlight stay behind: Draw skips the copy until CreateMarkers has run.
CObstacle::CObstacle(const CObstacle& other)
    : CObject(other),
      m_x(other.m_x),
      m_y(other.m_y),
      m_attitude(other.m_attitude),
      m_width(other.m_width),
      m_length(other.m_length),
      m_density(other.m_density),
      m_type(other.m_type),
      m_time(other.m_time),
      m_fired(other.m_fired),
      m_breaches(std::make_unique<CBreachArray>(*other.m_breaches)) {}

CContactArray::CContactArray(const CContactArray& other) : CObject(other) {
  for (const auto& c : other) {
    // Copies keep only the position; null entries are dropped, so later indexes may shift.
    if (c != nullptr) Add(std::make_unique<CContact>(c->m_x, c->m_y));
  }
}
