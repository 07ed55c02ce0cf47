#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"
#include "model/battlefield/contact.h"

class CAITerrainRoute;
class CBreachArray;
class CDC;
class CQorGameMap;
class CSprite;
class CSpriteSheet;

namespace qor {
class MapObstacles;
}

// An obstacle on the map: a mine field, tank ditch, road crater or wire, a
// rotated rectangle whose length axis runs along the attitude's bearing. It
// carries the breach lanes cut through it and the marker the view draws.
// The enemy classes also carry the contacts at which friendly units found
// them; the chemical classes are circles of contamination that expire.
class CObstacle : public CObject {
  QOR_DECLARE_SERIAL(CObstacle)
 public:
  // Type codes, one bit each so that callers can combine them into masks.
  enum Type { kMineField = 1, kTankDitch = 2, kRoadCrater = 4, kWire = 8, kChemical = 16 };
  // Results of HitTest besides a lane index.
  static constexpr int kHitBody = 999;

  CObstacle();
  CObstacle(float x, float y, int attitude, int width, int length, int density, int type, CTimeSpan time,
            CQorGameMap* map);
  ~CObstacle() override;
  // The builder's copy: every stored value and the lanes; the highlight and
  // the marker start cleared (the caller builds new markers).
  CObstacle(const CObstacle& other);
  CObstacle& operator=(const CObstacle&) = delete;

  void Serialize(CArchive& ar) override;

  // Drops the lanes; attitude 1600, not fired, no time.
  virtual void Reset();
  // The position; the enemy classes with knownOnly give the centroid of
  // their contacts (-99.0, -99.0 without any).
  virtual void GetPosition(float* x, float* y, bool knownOnly) const;
  // 1 when the point is blocked. A friendly obstacle blocks inside its
  // footprint outside its lanes; outside the footprint nothing blocks, so
  // every program answers alike whatever its view shows.
  virtual int IsBlockedAt(float x, float y, CQorGameMap* map, bool knownOnly) const;
  // -99 no hit, 999 the body, else the index of the lane under the point.
  // Outside the footprint a view may ask the marker's pixels.
  virtual int HitTest(float x, float y, CQorGameMap* map, bool footprintOnly) const;
  virtual void Draw(CQorGameMap* map);
  // Rebuilds the marker picture; a nonzero highlight sets the highlight state.
  virtual void CreateMarkers(CQorGameMap* map, int highlight);
  virtual void DrawMineSymbol(CDC* dc, CQorGameMap* map) const;
  virtual void DrawWireSymbol(CDC* dc, CQorGameMap* map) const;
  virtual void DrawTankDitchSymbol(CDC* dc, CQorGameMap* map) const;
  // Switches a road crater's marker to the piece of its fired state; a
  // blown crater gets its ring. 0 when the piece is missing.
  virtual int UpdateCraterMarker(CQorGameMap* map);
  // Moves the obstacle, kept on the map; its lanes (and contacts) go.
  virtual void MoveTo(float x, float y, CQorGameMap* map);
  virtual void TimerUpdate(CTimeSpan clock);
  virtual int GetClassCode() const { return 1; }
  virtual int IsEnemy() const { return 0; }
  virtual void NoOp(int) {}
  // The contacts of the enemy classes; null for the others.
  virtual CContactArray* GetContacts() const { return nullptr; }
  virtual int GetAttitude() const { return m_attitude; }
  virtual int GetLength() const { return m_length; }
  virtual int GetType() const { return m_type; }

  // True when the point lies in the rotated rectangle (edges included).
  bool InFootprint(float x, float y) const;
  void GetTypeName(std::string* name) const;
  // A mine field laid over this obstacle: it becomes a mine field of the
  // given size with the density added (capped at 100), without lanes.
  void Reinforce(int width, int length, int densityAdded, int attitude, int, int, CQorGameMap* map);
  // Asks the obstacle dialog; 1 on OK (attitude and time taken), 0 on Cancel.
  int EditProperties(bool useRemembered);
  // The way through or around this obstacle for a computer-side unit at
  // (x, y) heading on (radians): through a lane when one serves, else past
  // its long side or around its nearer end. 1 with the entry point and a new
  // two-point route; else 0 with -99.0, -99.0 and no route.
  int FindCrossing(float x, float y, int, int, float heading, int moverClass, bool knownOnly, int side,
                   CQorGameMap* map, qor::MapObstacles* obstacles, float* outX, float* outY,
                   std::unique_ptr<CAITerrainRoute>& outRoute) const;
  // The bounds that size a drawn picture, in view pixels around the
  // position (not cut at the map's edges).
  void GetMarkerRect(CRect* rect, CQorGameMap* map) const;

  // --- the builder's geometry ------------------------------------------------
  // The turn of the attitude in radians, within -pi..pi.
  float GetTurn() const;
  // Turns the offset (a, b) by the attitude; (0, 0) stays (0, 0).
  void RotateOffset(float a, float b, float* u, float* v) const;
  // The same turn worked through the reversed angle; the same result.
  void RotateOffsetBack(float a, float b, float* u, float* v) const;
  // The box of the turned footprint in whole map units; y grows northwards,
  // so top is the larger y.
  CRect GetExtent(CQorGameMap* map) const;

  CBreachArray* GetBreaches() const { return m_breaches.get(); }
  void ClearBreaches();
  CSprite* GetMarker() const { return m_marker.get(); }
  bool IsMarkerValid() const { return m_markerValid; }
  int GetHighlight() const { return m_highlight; }
  void SetHighlight(int state) { m_highlight = state; }

  float m_x = 0.0f;
  float m_y = 0.0f;
  int m_attitude = 0;  // mils
  int m_width = 0;     // map units; a chemical area's radius
  int m_length = 0;
  int m_density = 0;
  int m_type = kMineField;
  CTimeSpan m_time;  // a crater's blowing time, a chemical area's expiry
  bool m_fired = false;

 protected:
  // Drops the marker before a new picture is made.
  void ResetMarker(int highlight);
  void SetMarker(std::unique_ptr<CSprite> sprite);
  // The pictures of the classes.
  void BuildFriendlyPicture(CQorGameMap* map);
  void BuildContactPicture(CQorGameMap* map, int type, bool lanes);
  void BuildDisc(CQorGameMap* map);
  // Whether the red colours apply: by the palette flag in the game, for
  // the enemy classes in the builder.
  bool UsesRedPalette() const;

  std::unique_ptr<CBreachArray> m_breaches;
  std::unique_ptr<CSprite> m_marker;
  bool m_markerValid = false;
  int m_highlight = 0;

 private:
  void BuildBevelPicture(CQorGameMap* map);
  void BuildCraterPicture();
};

namespace qor {

// The "Obstacle" properties dialog: size, density and type shown, the
// attitude edited in mils and, for a single road crater, the time to fire
// as days, hours, minutes and seconds. With `several` set only the attitude
// can be changed and no type is shown.
namespace obstacle_properties {
inline constexpr const char* kCaption = "Obstacle";
inline constexpr const char* kAttitudeField = "Attitude";
inline constexpr const char* kDaysField = "DAY";
inline constexpr const char* kHoursField = "HR";
inline constexpr const char* kMinutesField = "MIN";
inline constexpr const char* kSecondsField = "SEC";
inline constexpr const char* kLengthField = "Length";
inline constexpr const char* kWidthField = "Width";
inline constexpr const char* kDensityField = "Density";
inline constexpr const char* kTypeField = "Obstacle Type";

struct Values {
  int attitude = 1600;  // mils, 0..6400
  int days = 0;
  int hours = 4;
  int minutes = 0;
  int seconds = 0;
  int length = 40;
  int width = 10;
  int density = 100;
  int type = 1;
  bool several = false;

  // The time to fire in seconds.
  int64_t TotalSeconds() const {
    return int64_t{seconds} + 60 * int64_t{minutes} + 3600 * int64_t{hours} + 86400 * int64_t{days};
  }
};

// Shows the values; true on OK with the attitude and the time to fire taken
// from the dialog, false on Cancel.
bool Ask(Values* values);
}  // namespace obstacle_properties

// What the enemy and neutral classes add: the friendly side knows them by
// their contacts, the points at which its units met them. Moving or
// resetting the obstacle forgets them.
template <class Base>
class KnownByContacts : public Base {
 public:
  using Base::Base;

  void Serialize(CArchive& ar) override {
    Base::Serialize(ar);
    if (ar.IsStoring()) {
      ar.SerializeInline(*m_contacts);
    } else {
      // Replaced only when read whole.
      auto read = std::make_unique<CContactArray>();
      ar.SerializeInline(*read);
      m_contacts = std::move(read);
    }
  }
  void Reset() override {
    Base::Reset();
    m_contacts = std::make_unique<CContactArray>();
  }
  void GetPosition(float* x, float* y, bool knownOnly) const override {
    if (knownOnly) {
      m_contacts->GetCentroid(x, y);
    } else {
      Base::GetPosition(x, y, false);
    }
  }
  void MoveTo(float x, float y, CQorGameMap* map) override {
    Base::MoveTo(x, y, map);
    m_contacts = std::make_unique<CContactArray>();
  }
  // The builder's copy takes its own copy of the contacts.
  KnownByContacts(const KnownByContacts& other)
      : Base(other), m_contacts(std::make_unique<CContactArray>(*other.m_contacts)) {}
  KnownByContacts& operator=(const KnownByContacts&) = delete;
  int IsEnemy() const override { return 1; }
  CContactArray* GetContacts() const override { return m_contacts.get(); }

 protected:
  // Takes copies of the given contacts (none for null).
  void CopyContacts(const CContactArray* from) {
    m_contacts = std::make_unique<CContactArray>();
    if (from == nullptr) return;
    for (const auto& c : *from) {
      if (c != nullptr) m_contacts->Add(std::make_unique<CContact>(c->m_x, c->m_y));
    }
  }

  std::unique_ptr<CContactArray> m_contacts = std::make_unique<CContactArray>();
};

}  // namespace qor

// An obstacle of the enemy or neutral side.
class CEnemyObstacle : public qor::KnownByContacts<CObstacle> {
  QOR_DECLARE_SERIAL(CEnemyObstacle)
 public:
  CEnemyObstacle() = default;
  // The contacts are copied into a list of its own.
  CEnemyObstacle(float x, float y, int attitude, int width, int length, int density, int type, CTimeSpan time,
                 const CContactArray* contacts, CQorGameMap* map);
  // Every stored value, the lanes and the contacts.
  CEnemyObstacle(const CEnemyObstacle& other) = default;
  CEnemyObstacle& operator=(const CEnemyObstacle&) = delete;

  using qor::KnownByContacts<CObstacle>::HitTest;
  // The builder's selection test: inside the footprint as the view draws
  // it, off the lanes and, with needContact, near one of the contacts.
  virtual bool HitTest(float x, float y, bool needContact) const;

  int IsBlockedAt(float x, float y, CQorGameMap* map, bool knownOnly) const override;
  void CreateMarkers(CQorGameMap* map, int highlight) override;
  int GetClassCode() const override { return 2; }
};

// A chemical area: a circle of the radius (kept in the width) that
// contaminates the ground until its time.
class CChem : public CObstacle {
  QOR_DECLARE_SERIAL(CChem)
 public:
  CChem();
  CChem(float x, float y, int radius, int density, CTimeSpan time);

  int IsBlockedAt(float x, float y, CQorGameMap* map, bool knownOnly) const override;
  // Drawn only while the area is active.
  void Draw(CQorGameMap* map) override;
  void CreateMarkers(CQorGameMap* map, int highlight) override;
  void TimerUpdate(CTimeSpan clock) override;
  int GetClassCode() const override { return 4; }
  int GetAttitude() const override { return -99; }
  int GetLength() const override { return -99; }
  int GetType() const override { return kChemical; }
  // A contact found in the area; only the enemy class keeps it.
  virtual void AddContact(float x, float y, CQorGameMap* map) {}

  // Another chemical round lands in the area: density added (capped at
  // 1000), the expiry extended but never brought forward.
  void AddContamination(int radius, int densityAdded, int seconds, CQorGameMap* map);
  // Whether `count` units with the vehicle's NBC detection notice the area.
  bool DetectionRoll(int count, float nbcDetect) const;
  int GetDensityLevel() const;
  int GetRadius() const { return m_width; }
};

// A chemical area of the enemy or neutral side.
class CEnemyChem : public qor::KnownByContacts<CChem> {
  QOR_DECLARE_SERIAL(CEnemyChem)
 public:
  CEnemyChem() = default;
  CEnemyChem(float x, float y, int radius, int density, CTimeSpan time, const CContactArray* contacts);

  int IsBlockedAt(float x, float y, CQorGameMap* map, bool knownOnly) const override;
  void CreateMarkers(CQorGameMap* map, int highlight) override;
  int GetClassCode() const override { return 8; }
  void AddContact(float x, float y, CQorGameMap* map) override;
};
