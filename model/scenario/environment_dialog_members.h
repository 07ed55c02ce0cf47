#pragma once

#include <string>

#include "common/dialog_members.h"

class CEventArray;
class CQorDoc;
class CTaskOrgArray;

// The members of the environment's dialogs and of the editors of the
// objects in its event list, which the model presets and reads back after
// OK. Flags are 0 or 1; codes are the rules' own (the dialogs turn them into
// radio indexes and back).
namespace qor {

// 284 "Environment": the weather and light values, and the working copy of
// the event list that Add..., Edit... and Delete change (owned by the
// caller). `context` and `group` are handed on to the objects' editors.
struct EnvironmentMembers : DialogMembers {
  static constexpr int kTemplate = 284;
  int TemplateId() const override { return kTemplate; }
  int temperature = 70;
  int humidity = 50;
  float windSpeed = 0.0f;
  float windDirection = 0.0f;  // radians; the dialog shows mils
  int illumination = 0;
  int bmntHour = 0, bmntMinute = 0;
  int sunriseHour = 0, sunriseMinute = 0;
  int sunsetHour = 0, sunsetMinute = 0;
  int eentHour = 0, eentMinute = 0;
  int moonUp = 0;
  int night = 0;
  CEventArray* events = nullptr;
  CQorDoc* context = nullptr;
  CTaskOrgArray* group = nullptr;
};

// 340 "Weather Event Data": times in elapsed seconds, the values as the
// weather event stores them (-99 or 1.0 for "ignore").
struct WeatherEventMembers : DialogMembers {
  static constexpr int kTemplate = 340;
  int TemplateId() const override { return kTemplate; }
  std::string name;
  std::string report;
  long long startSeconds = 0;
  long long stopSeconds = 0;
  int windDirection = -99;
  float windSpeed = -99.0f;
  int illumination = -99;
  float viewReduction = 1.0f;
  float fixedWingViewReduction = -99.0f;
  float rotaryWingViewReduction = -99.0f;
  float infraredViewReduction = -99.0f;
  float nightVisionViewReduction = -99.0f;
  float moveReduction = 1.0f;
  float dismountMoveReduction = -99.0f;
  float fixedWingMoveReduction = -99.0f;
  float rotaryWingMoveReduction = -99.0f;
  float waterMoveReduction = -99.0f;
};

// 347 "AI Indirect Fire Rule": threat level, clearance range (tens of
// metres) and ally faction code (-99 ignore, -1 none, 0 to 2 a side) of the
// neutral and the enemy side.
struct AIIndirectFireRuleMembers : DialogMembers {
  static constexpr int kTemplate = 347;
  int TemplateId() const override { return kTemplate; }
  int neutral[3] = {-99, -99, -99};
  int enemy[3] = {-99, -99, -99};
};

// 341 "Dismount Radius Rule": personnel dismount, vehicle dismount and
// mount radius in tens of metres; -99.0 keeps the default.
struct DismountRadiusRuleMembers : DialogMembers {
  static constexpr int kTemplate = 341;
  int TemplateId() const override { return kTemplate; }
  float radii[3] = {-99.0f, -99.0f, -99.0f};
};

// 348 "Force Color Rule Dialog": colour and promotion codes of friendly,
// enemy and neutral (-1 default).
struct ForceColorRuleMembers : DialogMembers {
  static constexpr int kTemplate = 348;
  int TemplateId() const override { return kTemplate; }
  int color[3] = {-1, -1, -1};
  int promotion[3] = {-1, -1, -1};
};

// 339 "Group Training Level": the group's name and its eight skill factors
// in stored order (indirect fire, emplace, carrier, breach, blocked unit,
// direct fire, fire response, mine laying).
struct TrainingLevelMembers : DialogMembers {
  static constexpr int kTemplate = 339;
  int TemplateId() const override { return kTemplate; }
  std::string name;
  float skills[8] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace qor
