#pragma once

#include <cstdint>
#include <string>

#include "common/archive.h"
#include "common/object.h"

// The scenario's rules, kept in the environment's event list and found by
// their fixed names ("Dismount Radius Rule", "Force Color Rule", "Game Year
// Rule", "AI Indirect Fire Rule"). The first rule of a kind counts.

// Three values per computer side for its indirect-fire decision, handed on
// unchanged; -99 unset.
class CRuleAIIndirectFire : public CObject {
  QOR_DECLARE_SERIAL(CRuleAIIndirectFire)
 public:
  CRuleAIIndirectFire() = default;
  // Six 16-bit values: neutral 1 to 3, enemy 1 to 3.
  void Serialize(CArchive& ar) override;
  // 1 and the side's three values for side 2 or 1; 0 and -99 in all three
  // for any other side.
  int GetValues(int side, int* a, int* b, int* c) const;
  // The builder's dialog over the six values; true on OK, the values then
  // the dialog's (scenario_rules_builder.cpp, as the other rules' Edit).
  bool Edit();

  int m_neutral[3] = {-99, -99, -99};
  int m_enemy[3] = {-99, -99, -99};
};

// The radii within which troops dismount and mount, in map units; -99.0
// unset.
class CRuleDismountRadius : public CObject {
  QOR_DECLARE_SERIAL(CRuleDismountRadius)
 public:
  CRuleDismountRadius() = default;
  void Serialize(CArchive& ar) override;
  bool Edit();
  // Personnel dismount, vehicle dismount, mount.
  float m_radii[3] = {-99.0f, -99.0f, -99.0f};
};

// Each side's symbol colour code and echelon shift; -1 unset.
class CRuleForceColor : public CObject {
  QOR_DECLARE_SERIAL(CRuleForceColor)
 public:
  CRuleForceColor() = default;
  // Six 16-bit values: colour and echelon of friendly, enemy, neutral.
  void Serialize(CArchive& ar) override;

  // 1 and the side's code and echelon for sides 0 to 2; 0 and -1, -1.
  int GetSideColor(int side, int* code, int* echelon) const;
  // The unit-symbol piece name of the side for a kind (1 vehicle, 2
  // platoon, 4 company): "Purple Company", "Neutral Platoon"; empty when
  // the side has nothing set or the kind or code has no word.
  std::string GetSymbolName(int side, int kind) const;
  // 1 and the colour (0x00BBGGRR) of the side's code; 0 for an unknown
  // side or a code not in the table.
  int GetColorRGB(int side, uint32_t* rgb) const;
  // A code outside the dialog's tables becomes -1 when the dialog ends
  // with OK; Cancel keeps every code.
  bool Edit();

  int m_color[3] = {-1, -1, -1};    // friendly, enemy, neutral
  int m_echelon[3] = {-1, -1, -1};  // 0 keep, 1 one level up
};

// The text shown in place of the two-digit year.
class CRuleGameYear : public CObject {
  QOR_DECLARE_SERIAL(CRuleGameYear)
 public:
  CRuleGameYear() = default;
  void Serialize(CArchive& ar) override;
  // The explanation, then the text asked through the New Name dialog; an
  // empty text is taken as it is.
  bool Edit();
  std::string m_year;
};
