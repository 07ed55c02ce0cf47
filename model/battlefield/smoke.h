#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/archive.h"

class CFireMission;
class CQorDatabase;
class CQorGameMap;
class CSprite;
class CSpriteSheet;

// A smoke cloud: a disc on the map that drifts with the wind until its time
// runs out. Its value is the infra-red opacity in percent.
class CSmoke : public CObject {
  QOR_DECLARE_SERIAL(CSmoke)
 public:
  static constexpr int kSmoke = 1;
  static constexpr int kIllum = 2;

  CSmoke();
  CSmoke(float x, float y, float radius, int timeToLive, int value);
  ~CSmoke() override;
  CSmoke(const CSmoke&) = delete;
  CSmoke& operator=(const CSmoke&) = delete;

  virtual int GetTypeId() const { return kSmoke; }
  void Serialize(CArchive& ar) override;

  // Rebuilds the disc marker for the map's zoom; without its piece the
  // cloud has no marker and is not drawn.
  void CreateMarker(CQorGameMap* map);
  void Draw(CQorGameMap* map);
  CSprite* GetMarker() const { return m_marker.get(); }
  CSpriteSheet* GetMarkerSheet() const { return m_sheet.get(); }

  float m_x = 0.0f;  // map units
  float m_y = 0.0f;
  float m_radius = 0.0f;
  int m_timeToLive = 0;  // whole game seconds left
  int m_value = 0;       // opacity, or for a flare its illumination percentage
  std::string m_text;    // not stored

 private:
  std::unique_ptr<CSprite> m_marker;
  std::unique_ptr<CSpriteSheet> m_sheet;
};

// An illumination cloud (a flare); its value is the illumination percentage.
class CIllum : public CSmoke {
  QOR_DECLARE_SERIAL(CIllum)
 public:
  using CSmoke::CSmoke;
  int GetTypeId() const override { return kIllum; }
};

// The document's clouds. The clock fields serve the list's own clock reads
// and are not stored.
class CSmokeArray : public CObject, public qor::ObArray<CSmoke> {
  QOR_DECLARE_SERIAL(CSmokeArray)
 public:
  CSmokeArray() = default;
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  int AddCloud(float x, float y, float radius, int timeToLive, int value, CQorGameMap* map);
  int AddIllumCloud(float x, float y, float radius, int timeToLive, int value, CQorGameMap* map);
  // The cloud of a splashing smoke (illumination) round from its
  // ammunition's first smoke (illumination) effect; the index added, -99
  // when none was.
  int AddSmokeFromShell(const CFireMission* round, CQorDatabase* db, CQorGameMap* map);
  int AddIllumFromShell(const CFireMission* round, CQorDatabase* db, CQorGameMap* map);

  // Ages the clouds by the game time since the last update and lets them
  // drift with the wind (radians towards which it blows, m/s).
  void Update(float windDirection, float windSpeed);
  // The first flare whose disc holds the point and its value; -99 for both
  // when none.
  int FindIllumAt(float x, float y, int* value) const;
  // The sum of the values of the smoke clouds that cover the bearing seen
  // from the point, however far.
  int SmokeOnBearing(float x, float y, float bearing, int ignored) const;

  void Draw(CQorGameMap* map);
  void CreateAllMarkers(CQorGameMap* map);

  uint32_t m_lastTick = 0;
  uint32_t m_carry = 0;
};
