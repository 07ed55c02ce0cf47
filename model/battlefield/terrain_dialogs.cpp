/*
 * Moves terrain values between the caller, the dialog members and the controls, checking them on
 * the way. The terrain type dialog keeps two patterns, colour and contour, but has one set of
 * controls for both; m_map says which is shown. StoreShown writes the shown values into that
 * pattern and LoadShown fetches them, so a store must come before m_map changes and before the
 * final Store. Attributes take another path: they are edited at once in the caller's list.
 */
#include "model/battlefield/terrain_dialogs.h"

#include <cfloat>
#include <climits>

#include "common/app_services.h"
#include "display/gdi_types.h"

const char* const CTerrainTypeEditDialog::kPatternLabels[8] = {"Invisible",           "Solid",
                                                               "Backslash Diagonal",  "Horizontal Crosshatch",
                                                               "Diagonal Crosshatch", "Forward Diagonal",
                                                               "Horizontal",          "Vertical"};

void CTerrainTypeEditDialog::Load(const qor::TerrainTypeValues& values) {
  m_name = values.name;
  m_vision = values.visionReduction;
  m_move = values.moveReduction;
  m_height = values.height;
  m_colourSet = values.colour;
  m_contourSet = values.contour;
  m_attributes = values.attributes;
  // The fallback when no button has the type's obstacle code; accepting the dialog then stores the
  // code of button 4.
  m_obstacleButton = 4;
  for (int k = 0; k < 5; ++k) {
    if (values.obstacleKind == kObstacleKinds[k]) m_obstacleButton = k;
  }
  // Must be set before LoadShown, which picks the pattern by it.
  m_map = kColor;
  LoadShown();
}

void CTerrainTypeEditDialog::Store(qor::TerrainTypeValues* values) const {
  values->name = m_name;
  values->visionReduction = m_vision;
  values->moveReduction = m_move;
  values->height = m_height;
  // A button number outside 0 to 4 would index past the table, so it takes the same fallback as
  // Load.
  values->obstacleKind = kObstacleKinds[m_obstacleButton >= 0 && m_obstacleButton < 5 ? m_obstacleButton : 4];
  values->colour = m_colourSet;
  values->contour = m_contourSet;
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
  set.style = kPatternCodes[m_patternButton >= 0 && m_patternButton < 8 ? m_patternButton : 0];
  set.outlineInvisible = m_outline;
}

std::vector<std::string> CTerrainTypeEditDialog::AttributeNames() const {
  std::vector<std::string> names;
  if (m_attributes != nullptr) m_attributes->GetNames(names);
  return names;
}

// The order of the calls decides which bad field is reported first.
void CTerrainTypeEditDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_name);
  dx.Int(kHeight, m_height, 0, 32767);
  // Any number first; its bounds after the vision factor.
  float move = m_move;
  // Read into a local, so m_move stays untouched until the bounded check further down.
  dx.Float(kMove, move, -FLT_MAX, FLT_MAX);
  // The height is checked once more as a number, and reported on the Move
  // Reduction field, as the dialog always did.
  if (dx.IsSaving()) SetControlText(kHeightAsNumber, std::to_string(m_height));
  float heightAsNumber = static_cast<float>(m_height);
  // A height of 600 passes the first check, up to 32767, but fails here at 500, and the failure is
  // then moved to the Move Reduction field.
  dx.Float(kHeightAsNumber, heightAsNumber, -1.0f, 500.0f);
  if (FailedControl() == kHeightAsNumber) SetFailedControl(kMove);
  dx.Float(kVision, m_vision, -FLT_MAX, FLT_MAX);
  // The lower bound sits just under -99 so that -99 itself passes.
  dx.Float(kMove, m_move, -99.0001f, 5000.0f);
  dx.Radio(kObstacle, m_obstacleButton);
  dx.Radio(kPattern, m_patternButton);
  dx.Check(kOutline, m_outline);
  // These texts are only written here. The colour members change through LoadShown and the colour
  // chooser, not by typing.
  if (!dx.IsSaving()) {
    SetControlText(kMap, std::to_string(m_map));
    SetControlText(kRed, std::to_string(m_red));
    SetControlText(kGreen, std::to_string(m_green));
    SetControlText(kBlue, std::to_string(m_blue));
  }
}

bool CTerrainTypeEditDialog::PressButton(int id) {
  // Deleting skips the field checks, so a bad number elsewhere in the dialog does not block it.
  if (id == kDelete) {
    const std::string selected = ControlText(kAttributes);
    if (m_attributes == nullptr || selected.empty()) return false;
    m_attributes->DeleteAttribute(selected);
    return true;
  }
  if (id != kMap && id != kColors && id != kAdd && id != kEdit) return false;
  const int clicked = ControlText(kMap) == "0" ? kContour : kColor;
  // A field that fails its check stops the action before any pattern or attribute is touched.
  if (!UpdateData(true)) {
    // The Map buttons keep showing the set the controls belong to.
    SetControlText(kMap, std::to_string(m_map));
    return true;
  }
  switch (id) {
    case kMap:
      // If red was set to 200 for the colour pattern, it is saved there before the contour pattern
      // is shown. Switching m_map first would write that 200 into the contour.
      StoreShown();
      m_map = clicked;
      LoadShown();
      break;
    case kColors: {
      StoreShown();
      uint32_t colour = RGB(m_red, m_green, m_blue);
      // The colour chosen is shown and reaches the set at the next store.
      if (qor::App().ChooseColor(colour)) {
        m_red = GetRValue(colour);
        m_green = GetGValue(colour);
        m_blue = GetBValue(colour);
      }
      break;
    }
    case kAdd:
      if (m_attributes != nullptr) m_attributes->AddAttribute();
      break;
    case kEdit:
      if (m_attributes != nullptr && !ControlText(kAttributes).empty())
        m_attributes->EditAttribute(ControlText(kAttributes));
      break;
  }
  // Shows what the action changed in the members, such as the other pattern or a newly chosen
  // colour.
  UpdateData(false);
  return true;
}

bool CTerrainTypeEditDialog::OnOK() {
  if (!UpdateData(true)) return false;
  if (m_name.empty()) {
    SetFailedControl(kName);
    qor::AfxMessageBox("You must input a name for this terrain type", "Error", qor::MsgButtons::Ok,
                       qor::MsgIcon::Error);
    return false;
  }
  // The shown pattern may have unsaved changes, and Store copies only the two patterns, not the
  // shown members.
  StoreShown();
  return UpdateData(true);
}

void CStructureAttributeDialog::DoDataExchange(qor::DataExchange& dx) {
  CTTCapStructure& s = m_structure;
  for (int c = 0; c < kColumns; ++c) {
    // Disabled columns are shown and never read back.
    if (dx.IsSaving() && !IsEnabled(c)) continue;
    // Each row's control numbers must run on in column order, since the column is simply added to
    // the first.
    dx.Float(kIndirect + c, s.m_indirectFire[c], -FLT_MAX, FLT_MAX);
    dx.Float(kDirect + c, s.m_directFire[c], -FLT_MAX, FLT_MAX);
    dx.Float(kSize + c, s.m_size[c], -FLT_MAX, FLT_MAX);
    dx.Int(kAltitude + c, s.m_altitude[c], INT_MIN, INT_MAX);
    dx.Check(kAccept + c, s.m_accept[c]);
    dx.Check(kCanShoot + c, s.m_canShoot[c]);
  }
}

void CContourIntervalDialog::DoDataExchange(qor::DataExchange& dx) {
  if (!dx.IsSaving()) SetControlText(kPrompt, "Enter Contour Interval for Bitmap in 10's of Meters");
  // An interval of 0 is refused.
  dx.Int(kInterval, m_interval, 1, 32767);
}

bool qor::EditTerrainTypeValues(TerrainTypeValues& values) {
  CTerrainTypeEditDialog dialog;
  dialog.Load(values);
  // A cancel leaves the plain values alone, but attribute changes are already in the list, so
  // callers pass one they can discard.
  if (!App().RunDialog(dialog)) return false;
  dialog.Store(&values);
  return true;
}
