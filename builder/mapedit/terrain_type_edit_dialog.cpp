/*
 * Holds the editing state behind the terrain type, structure attribute and contour interval
 * dialogs, with numbers kept as text until they are checked. A terrain type has two pattern sets,
 * colour and contour, but one group of shown fields; m_map says which set those fields stand for.
 * LoadShown and StoreShown move values between the two, so StoreShown has to run before m_map
 * changes or the sets are handed out. Read checks the texts, and Store copies out what Read and
 * StoreShown have left.
 */
#include "builder/mapedit/terrain_type_edit_dialog.h"

#include "builder/mapedit/field_checks.h"
#include "common/app_services.h"
#include "model/battlefield/terrain_capability.h"

const char* const CTerrainTypeEditDialog::kPatternLabels[8] = {"Invisible",           "Solid",
                                                               "Backslash Diagonal",  "Horizontal Crosshatch",
                                                               "Diagonal Crosshatch", "Forward Diagonal",
                                                               "Horizontal",          "Vertical"};

void CTerrainTypeEditDialog::Load(const qor::TerrainTypeValues& values) {
  m_name = values.name;
  m_vision = qor::NumberText(values.visionReduction);
  m_move = qor::NumberText(values.moveReduction);
  m_height = std::to_string(values.height);
  m_colourSet = values.colour;
  m_contourSet = values.contour;
  m_attributes = values.attributes;
  // Stays at 4 when the kind matches no entry of kObstacleKinds; Store falls back to the same
  // button.
  m_obstacleButton = 4;
  for (int k = 0; k < 5; ++k) {
    if (values.obstacleKind == kObstacleKinds[k]) m_obstacleButton = k;
  }
  // Set before LoadShown, which uses it to choose the set to show.
  m_map = kColor;
  LoadShown();
}

void CTerrainTypeEditDialog::LoadShown() {
  const qor::TerrainPattern& set = m_map == kColor ? m_colourSet : m_contourSet;
  m_red = set.red;
  m_green = set.green;
  m_blue = set.blue;
  m_outline = set.outlineInvisible;
  // A code no button has keeps the button shown.
  for (int k = 0; k < 8; ++k) {
    if (set.style == kPatternCodes[k]) m_patternButton = k;
  }
}

void CTerrainTypeEditDialog::StoreShown() {
  qor::TerrainPattern& set = m_map == kColor ? m_colourSet : m_contourSet;
  set.red = m_red;
  set.green = m_green;
  set.blue = m_blue;
  // A button index outside 0 to 7 is stored as the first pattern's code.
  set.style = kPatternCodes[m_patternButton >= 0 && m_patternButton < 8 ? m_patternButton : 0];
  set.outlineInvisible = m_outline;
}

std::vector<std::string> CTerrainTypeEditDialog::AttributeNames() const {
  std::vector<std::string> names;
  if (m_attributes != nullptr) m_attributes->GetNames(names);
  return names;
}

// Stops at the first failing field, so the order of the checks decides which message the user
// sees. A Refusal carries the control id, the text and a caption.
std::optional<CTerrainTypeEditDialog::Refusal> CTerrainTypeEditDialog::Read() {
  long long height = 0;
  double move = 0.0, vision = 0.0;
  // This check alone would allow 32767, but the later one caps the height at 500: 600 passes here
  // and is refused there.
  if (auto m = qor::CheckInteger(m_height, 0, 32767, &height)) return Refusal{1016, *m, ""};
  if (auto m = qor::CheckNumber(m_move, &move)) return Refusal{1127, *m, ""};
  // The height once more as a float, reported on the Move Reduction field.
  double asFloat = 0.0;
  if (auto m = qor::CheckNumber(std::to_string(height), -1.0, 500.0, &asFloat)) return Refusal{1127, *m, ""};
  if (auto m = qor::CheckNumber(m_vision, &vision)) return Refusal{1126, *m, ""};
  // The range of the move value is tested after the vision text, so when both are bad the vision
  // message comes first.
  if (auto m = qor::CheckNumber(m_move, -99.0001, 5000.0, &move)) return Refusal{1127, *m, ""};
  // The members change only once the checks have passed; a refusal keeps the numbers of the last
  // good Read.
  m_heightValue = static_cast<int>(height);
  m_moveValue = static_cast<float>(move);
  m_visionValue = static_cast<float>(vision);
  return std::nullopt;
}

std::optional<CTerrainTypeEditDialog::Refusal> CTerrainTypeEditDialog::SwitchMap(int clicked) {
  // A bad number keeps the current map shown, with nothing stored.
  if (auto refusal = Read()) return refusal;
  // Writes to the set that m_map still names. After the assignment below, the same call would put
  // the old fields into the other set.
  StoreShown();
  m_map = clicked == kContour ? kContour : kColor;
  LoadShown();
  return std::nullopt;
}

// First half of a colour choice: answers the shown colour to start from, or nothing with `refusal`
// filled in.
std::optional<COLORREF> CTerrainTypeEditDialog::BeginColour(std::optional<Refusal>* refusal) {
  *refusal = Read();
  if (*refusal) return std::nullopt;
  StoreShown();
  return RGB(m_red, m_green, m_blue);
}

void CTerrainTypeEditDialog::TakeColour(COLORREF colour) {
  // Changes only the shown fields; the pattern set gets the colour at the next StoreShown.
  m_red = GetRValue(colour);
  m_green = GetGValue(colour);
  m_blue = GetBValue(colour);
}

bool CTerrainTypeEditDialog::AddAttribute(std::optional<Refusal>* refusal) {
  *refusal = Read();
  // Evaluated left to right, so AddAttribute runs only when the fields are valid and an attribute
  // list exists. True means an attribute was added.
  return !*refusal && m_attributes != nullptr && m_attributes->AddAttribute();
}

bool CTerrainTypeEditDialog::EditAttribute(const std::string& selected, std::optional<Refusal>* refusal) {
  *refusal = Read();
  if (!*refusal && m_attributes != nullptr && !selected.empty()) m_attributes->EditAttribute(selected);
  // The list box is not refilled.
  return false;
}

bool CTerrainTypeEditDialog::DeleteAttribute(const std::string& selected) {
  // Unlike adding and editing, deletion does not call Read, so it works while a number field is
  // invalid.
  if (m_attributes == nullptr || selected.empty()) return false;
  m_attributes->DeleteAttribute(selected);
  return true;
}

std::optional<CTerrainTypeEditDialog::Refusal> CTerrainTypeEditDialog::Ok() {
  if (auto refusal = Read()) return refusal;
  // The name is tested after the numbers, so a bad number is reported before a missing name.
  if (m_name.empty()) return Refusal{1087, "You must input a name for this terrain type", "Error"};
  // The fields of the map on display have not reached their set yet; without this call, edits made
  // since the last switch would be lost.
  StoreShown();
  return Read();
}

// Meant to follow a successful Ok, since the numbers come from Read and not from the texts. The
// attributes are not written back.
void CTerrainTypeEditDialog::Store(qor::TerrainTypeValues* values) const {
  values->name = m_name;
  values->visionReduction = m_visionValue;
  values->moveReduction = m_moveValue;
  values->height = m_heightValue;
  values->obstacleKind = kObstacleKinds[m_obstacleButton >= 0 && m_obstacleButton < 5 ? m_obstacleButton : 4];
  values->colour = m_colourSet;
  values->contour = m_contourSet;
}

void CStructureAttributeDialog::Load(const CTTCapStructure& s) {
  for (int c = 0; c < kColumns; ++c) {
    m_accept[c] = s.m_accept[c];
    m_canShoot[c] = s.m_canShoot[c];
    m_indirect[c] = qor::NumberText(s.m_indirectFire[c]);
    m_direct[c] = qor::NumberText(s.m_directFire[c]);
    m_size[c] = qor::NumberText(s.m_size[c]);
    m_altitude[c] = std::to_string(s.m_altitude[c]);
  }
}

std::optional<std::string> CStructureAttributeDialog::Ok(CTTCapStructure* s) const {
  // Works on a copy so that a refusal in a later column leaves *s without half of the changes.
  CTTCapStructure read(*s);
  for (int c = 0; c < kColumns; ++c) {
    // Disabled columns are neither checked nor changed; they keep the values copied from *s.
    if (!IsEnabled(c)) continue;
    double v = 0.0;
    long long a = 0;
    // `v` is reused for the three numbers, so each must be stored before the next check overwrites
    // it.
    if (auto m = qor::CheckNumber(m_indirect[c], &v)) return m;
    read.m_indirectFire[c] = static_cast<float>(v);
    if (auto m = qor::CheckNumber(m_direct[c], &v)) return m;
    read.m_directFire[c] = static_cast<float>(v);
    if (auto m = qor::CheckNumber(m_size[c], &v)) return m;
    read.m_size[c] = static_cast<float>(v);
    if (auto m = qor::CheckInteger(m_altitude[c], &a)) return m;
    read.m_altitude[c] = static_cast<int>(a);
    read.m_accept[c] = m_accept[c];
    read.m_canShoot[c] = m_canShoot[c];
  }
  *s = read;
  return std::nullopt;
}

std::optional<std::string> CContourIntervalDialog::Ok() {
  long long v = 0;
  // An interval below 1 would give no step between levels.
  if (auto m = qor::CheckInteger(m_interval, 1, 32767, &v)) return m;
  // Reached only for a valid interval; otherwise m_value keeps its earlier number.
  m_value = static_cast<int>(v);
  return std::nullopt;
}
