/*
 * Stores the scenario's rule values and answers questions about them by side. The getters return 1
 * or 0 to tell whether there is an answer, and skip output pointers that are null. Symbol names
 * and RGB colours draw on one colour table, searched by code.
 */
#include "model/scenario/scenario_rules.h"

#include "common/app_services.h"
#include "model/battlefield/global_map.h"

QOR_IMPLEMENT_SERIAL(CRuleAIIndirectFire, CObject, 1)
QOR_IMPLEMENT_SERIAL(CRuleDismountRadius, CObject, 1)
QOR_IMPLEMENT_SERIAL(CRuleForceColor, CObject, 1)
QOR_IMPLEMENT_SERIAL(CRuleGameYear, CObject, 1)

void CRuleAIIndirectFire::Serialize(CArchive& ar) {
  qor::SerializeSixShorts(
      ar, {&m_neutral[0], &m_neutral[1], &m_neutral[2], &m_enemy[0], &m_enemy[1], &m_enemy[2]});
}

int CRuleAIIndirectFire::GetValues(int side, int* a, int* b, int* c) const {
  const int* values = side == 2 ? m_neutral : side == 1 ? m_enemy : nullptr;
  int* out[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    // An unknown side still overwrites the outputs, so a caller never keeps stale values.
    if (out[i]) *out[i] = values ? values[i] : -99;
  }
  return values ? 1 : 0;
}

void CRuleDismountRadius::Serialize(CArchive& ar) {
  for (float& r : m_radii) ar.Float(r);
}

void CRuleForceColor::Serialize(CArchive& ar) {
  qor::SerializeSixShorts(
      ar, {&m_color[0], &m_echelon[0], &m_color[1], &m_echelon[1], &m_color[2], &m_echelon[2]});
}

int CRuleForceColor::GetSideColor(int side, int* code, int* echelon) const {
  const bool known = side >= 0 && side <= 2;
  if (code) *code = known ? m_color[side] : -1;
  if (echelon) *echelon = known ? m_echelon[side] : -1;
  return known ? 1 : 0;
}

namespace {

struct ColorEntry {
  int code;
  uint32_t rgb;  // 0x00BBGGRR; 0 for the tool-tip colour, asked at run time
  const char* prefix;
};
// The red byte is lowest: 0x00FF8080 is blue 255, green 128, red 128.
constexpr ColorEntry kColors[] = {
    {0, 0x00FF8080u, "Friendly"},      {1, 0x008080FFu, "Enemy"},  {2, 0x0080FF80u, "Friendly Neutral"},
    {4, 0x004080FFu, "Enemy Neutral"}, {8, 0x00C480C4u, "Purple"}, {16, 0, "Yellow"},
};

const ColorEntry* FindColor(int code) {
  for (const ColorEntry& e : kColors) {
    if (e.code == code) return &e;
  }
  return nullptr;
}

}  // namespace

std::string CRuleForceColor::GetSymbolName(int side, int kind) const {
  int c = -1;
  int e = -1;
  if (!GetSideColor(side, &c, &e)) return std::string();
  if (c < 0 && e < 0) return std::string();
  std::string prefix;
  if (const ColorEntry* entry = FindColor(c)) {
    prefix = entry->prefix;
  } else if (c == -1) {
    // Only -1 falls back to the side's word: side 2 with echelon 1 gives "Neutral Battalion" for
    // kind 4. An unlisted code such as 3 leaves the prefix empty, and the final check returns no
    // name.
    prefix = side == 0 ? "Friendly" : side == 1 ? "Enemy" : "Neutral";
  }
  // An unset echelon (only with a colour set) draws the enemy a level up.
  std::string word;
  switch (kind) {
    case 1: word = "Vehicle"; break;
    case 2:
      if (e == 0) word = "Platoon";
      if (e == 1) word = "Company";
      // With colour 8 and echelon -1, side 1 gives "Purple Company" and side 0 "Purple Platoon".
      if (e == -1) word = side == 1 ? "Company" : "Platoon";
      break;
    case 4:
      if (e == 0) word = "Company";
      if (e == 1) word = "Battalion";
      if (e == -1) word = side == 1 ? "Battalion" : "Company";
      break;
    default: break;
  }
  // A code or echelon outside the tables names no piece.
  if (prefix.empty() || word.empty()) return std::string();
  return prefix + " " + word;
}

int CRuleForceColor::GetColorRGB(int side, uint32_t* rgb) const {
  if (side < 0 || side > 2 || m_color[side] < 0) return 0;
  const ColorEntry* entry = FindColor(m_color[side]);
  if (!entry) return 0;
  // Code 16 is tested by number because its table entry holds 0, which would come out as black.
  if (rgb) *rgb = entry->code == 16 ? qor::App().GetTipBackgroundColour() : entry->rgb;
  return 1;
}

void CRuleGameYear::Serialize(CArchive& ar) { ar.String(m_year); }
