#pragma once

#include <memory>

// What fire missions, units and capabilities ask of the open scenario
// document: rounds in the air, smoke and illumination, mines and chemical
// areas, blast effects on units and the fire missions it plans. The document
// implements it; tests script it. Reached through
// qor::App().GetDocumentServices(), null while no scenario is open.
//
// Operations are added here as their callers are built, each pure virtual,
// grouped by the area that asks for them.

class CFireMission;
class CFireMissionArray;
class CObstacle;
class CQorEnvironment;
class CSpotReport;
class CWeapon;

namespace qor {

class DocumentServices {
 public:
  virtual ~DocumentServices() = default;

  // --- movement (equipment) ------------------------------------------------
  // The document's environment component when it is present; null when the
  // scenario has none. Vehicles read its weather on every step.
  virtual CQorEnvironment* GetEnvironment() = 0;

  // --- fire missions --------------------------------------------------------
  // The document's list of rounds in the air.
  virtual CFireMissionArray* GetRoundsInFlight() = 0;
  // Effects of a splashing round at its point, with its side.
  virtual void AddSmokeFromRound(const CFireMission& round) = 0;
  virtual void AddIllumFromRound(const CFireMission& round) = 0;
  // Lays or reinforces the scatterable minefield of the round; the obstacle,
  // or null when none could be laid.
  virtual CObstacle* LayFascamMinefield(const CFireMission& round) = 0;
  virtual void LayChemicalArea(const CFireMission& round) = 0;

  // --- detection and fire ---------------------------------------------------
  // A fire mission of a direct-fire weapon whose rounds burst, fired by the
  // unit at the point, with the current clock tick.
  virtual void AddFireMission(int unitIndex, int arrayIndex, int side, float targetX, float targetY,
                              const CWeapon& weapon) = 0;
  // Posts a spot report to the document's log.
  virtual void AddSpotReport(std::unique_ptr<CSpotReport> report) = 0;
  // Whether a report of this score made now would be kept by AddSpotReport;
  // a caller may skip building one that would not.
  virtual bool TakesSpotReport(int score) { return true; }

  // --- hierarchy editing ------------------------------------------------------
  // The document holds changes not yet saved.
  virtual void SetModifiedFlag() = 0;

  // --- unit capabilities ----------------------------------------------------
  // A smoke cloud at the point: radius in map units, duration in seconds,
  // IR opacity in percent.
  virtual void AddSmoke(float x, float y, float radius, int duration, int irOpacity) = 0;
  // A minefield obstacle for the side at the point, `orientation` in mils;
  // the two pass-through values go to the obstacle unchanged. Nothing
  // without a map or at a negative coordinate.
  virtual void LayMinefield(int width, int length, int density, int value1, int value2, float x, float y,
                            int orientation, int side) = 0;
};

}  // namespace qor
