#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/archive.h"
#include "common/object.h"

class CEventArray;
class CQorDoc;
class CTaskOrgArray;
class CQorUnits;
class CQorDatabase;
class CQorGameMap;
class CQorObstacles;
class CQorHoles;

// The scenario's weather and light: temperature, wind, the moon, the four
// light times of the day and the event list of weather events, training
// levels, rules and phase orders. Loaded from an ".env" file.
class CQorEnvironment : public CObject {
  QOR_DECLARE_SERIAL(CQorEnvironment)

 public:
  // A light time as hour and minute.
  struct LightTime {
    int hour = 0;
    int minute = 0;
    int Minutes() const { return hour * 60 + minute; }
  };

  CQorEnvironment();
  ~CQorEnvironment() override;
  CQorEnvironment(const CQorEnvironment&) = delete;
  CQorEnvironment& operator=(const CQorEnvironment&) = delete;

  void Serialize(CArchive& ar) override;

  // Reads the ".env" file of that name from the data folder; when it does not
  // open, asks for one with the file dialog. 0 when the dialog is cancelled,
  // and 0 with an error message for a damaged file, which leaves this
  // environment as it was.
  int LoadFile(const std::string& name);
  // Writes the ".env" file under `name` (empty: ask) through the data-file
  // writer, asking with the save dialog ("env") while it cannot be written;
  // the name taken becomes the environment's. False when cancelled.
  bool SaveAs(const std::string& name);

  // The per-pass step: night flag, twilight marker and the clock's phase text
  // from the game clock's time of day. Returns 1.
  int DayPhase();
  // 1.0 by day, 0.5 in twilight, 0.1 at night.
  float GetLightFactor() const;

  // Runs the event list's timed step (weather reports, phase orders); 0
  // without an event list.
  int CheckEvents(CQorUnits* units, CQorGameMap* map, CQorDatabase* database, CQorObstacles* obstacles,
                  CQorHoles* holes);

  // The first training-level group's factor for the unit, -99.0 when none.
  float GetTrainingFactor(int unitIndex, int unitArrayIndex, int side, int skillBit) const;

  CEventArray* GetEvents() const { return m_events.get(); }

  // --- the builder's operations (environment_builder.cpp) -----------------------
  // The Environment dialog over the values and a copy of the event list;
  // OK takes the values and the edited list, then renews the application's
  // dismount radii and game year from the list (the builder's document then
  // redraws the units with the list's force colours). False on Cancel,
  // nothing changed. `doc` and `group` (null for none) go to the objects'
  // editors.
  bool Edit(CQorDoc* doc, CTaskOrgArray* group);
  // The file name becomes the title followed by ".env".
  void NameFile(const std::string& title);
  // A new scenario's empty environment needs nothing more.
  bool Prepare() { return true; }
  // The dismount radius and game year rules of the list, in order, each
  // replacing an earlier one of its kind, after both were cleared.
  void ApplyRulesToApplication();

  // --- the scenario's rules, looked up by name in the event list ----------
  // Hands the dismount radius rule to the application; nothing without one.
  void ApplyDismountRadiusRule();
  // Copies the game year rule's text into the application's game year.
  void ApplyGameYearRule();
  // The force colour rule's symbol name of a side and kind ("" without the
  // rule), its colour and echelon codes (-99 without the rule or for an
  // unknown side) and its colour (0 without the rule).
  std::string GetForceColorText(int side, int kind) const;
  int GetForceColorCode(int side) const;
  int GetForceEchelonCode(int side) const;
  int GetForceColorRGB(int side, uint32_t* rgb) const;
  // The first AI indirect fire rule's values for the side (-99 each when
  // none); 0 without an event list or rule.
  int GetAIIndirectFireRule(int side, int* a, int* b, int* c) const;

  // Twilight marker of the illumination field, set by DayPhase.
  static constexpr int kTwilight = 200;

  std::string m_name;
  std::string m_secondText;  // carried, not read
  bool m_night = false;
  int m_temperature = 70;  // Fahrenheit
  int m_humidity = 50;     // percent
  float m_windSpeed = 0.0f;
  float m_windDirection = 0.0f;  // radians, the bearing it blows towards
  bool m_moonUp = false;
  int m_illumination = 0;
  LightTime m_bmnt{6, 0};
  LightTime m_sunrise{7, 0};
  LightTime m_eent{19, 0};
  LightTime m_sunset{18, 0};

 private:
  template <class Rule>
  Rule* FindRule(const char* name) const;

  std::unique_ptr<CEventArray> m_events;
};
