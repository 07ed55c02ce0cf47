/*
 * Edits a formation template on a copy of its own, one place at a time. The kind of place, the
 * Combat or Admin variant and the index together form a cursor; LoadPlace and StorePlace move the
 * values at that cursor between the template's tables and the dialog's fields as part of
 * DoDataExchange. Next and Back store the current place, move the cursor and load the new one.
 * Click sets the place's position directly in the copy.
 */
#include "builder/forceedit/formation_template_dialog.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "builder/forceedit/piece_choice.h"
#include "common/app_services.h"
#include "model/orders/formation_template.h"

namespace {

using Place = CFormationTemplateDialog::Place;

// The tables of one variant of a template's element places or lines.
struct PlaceTables {
  // The pointers lead into the template's own arrays and own nothing, so they must not outlive the
  // template they were taken from.
  float* x = nullptr;
  float* y = nullptr;
  float* direction = nullptr;
};

// Returning pointers instead of values lets loading, storing and clicking share one choice between
// the Combat and Admin arrays; a write through them changes the template.
PlaceTables ElementTables(CFormationPlatoonTemplate& t, bool combat) {
  return combat ? PlaceTables{t.m_combatX.data(), t.m_combatY.data(), t.m_combatDirection.data()}
                : PlaceTables{t.m_adminX.data(), t.m_adminY.data(), t.m_adminDirection.data()};
}

// Only a company template has lines, hence the narrower parameter type.
PlaceTables LineTables(CFormationCompanyTemplate& t, bool combat) {
  return combat ? PlaceTables{t.m_combatLineX.data(), t.m_combatLineY.data(), t.m_combatLineDirection.data()}
                : PlaceTables{t.m_adminLineX.data(), t.m_adminLineY.data(), t.m_adminLineDirection.data()};
}

}  // namespace

CFormationTemplateDialog::CFormationTemplateDialog(const CFormationPlatoonTemplate& source,
                                                   const CPieceArray* pieces,
                                                   std::vector<std::string> platoonFormations)
    : m_platoonFormations(std::move(platoonFormations)), m_pieces(pieces) {
  // The source is copied as its real type: copying a company as a platoon template would cut off
  // its lines and platoon slots.
  if (const auto* company = dynamic_cast<const CFormationCompanyTemplate*>(&source)) {
    auto copy = std::make_unique<CFormationCompanyTemplate>(*company);
    // Taken before the move, after which copy is null. m_company is a second, non-owning view of
    // m_template and stays null for a plain platoon template.
    m_company = copy.get();
    m_template = std::move(copy);
  } else {
    m_template = std::make_unique<CFormationPlatoonTemplate>(source);
  }
}

CFormationTemplateDialog::~CFormationTemplateDialog() = default;

// Rounds to the nearest mil instead of cutting off, so that a stored angle that comes back as
// 799.9999 shows as 800 and not 799.
int CFormationTemplateDialog::ToMils(float radians) {
  return static_cast<int>(std::lround(static_cast<double>(radians) * kRadiansToMils));
}

void CFormationTemplateDialog::ToPixel(float x, float y, float* px, float* py) const {
  // The origin lies in the middle and y is subtracted because pixel rows count downwards. With a
  // half width of 100 and 2 pixels per unit, the point (10, 5) lands on pixel (120, 90).
  const float centre = static_cast<float>(m_halfWidth);
  *px = centre + x * PixelsPerUnit();
  *py = centre - y * PixelsPerUnit();
}

std::string CFormationTemplateDialog::PlaceCaption() const {
  std::string text = m_combat ? "Combat " : "Admin ";
  switch (m_place) {
    case Place::kElements: text += "Element "; break;
    case Place::kPlatoons: text += "Platoon "; break;
    case Place::kLines: text += "Formation Line "; break;
  }
  return text + std::to_string(m_index);
}

// These rules mirror the conditions in DoDataExchange, which skips the controls disabled here;
// change both together.
bool CFormationTemplateDialog::IsControlEnabled(int id) const {
  switch (id) {
    case kDirection: return m_place != Place::kPlatoons;
    case kMaxLength:
    case kStackOpposite: return m_place == Place::kLines;
    case kLineNumber:
    case kLineSpin:
    case kPlatoonFormation:
    case kChooseFormation: return m_place == Place::kPlatoons;
    default: return true;
  }
}

// The cursor has to be set before UpdateData(false), since that call loads the place it points to.
void CFormationTemplateDialog::OnInitDialog() {
  m_pieceNames = qor::ListChoosablePieceNames(m_pieces);
  m_place = Place::kElements;
  m_combat = true;
  m_index = 0;
  UpdateData(false);
}

// Lines and platoons use m_company without a check. This holds because Move leaves the elements
// only when m_company is set.
void CFormationTemplateDialog::LoadPlace() {
  CFormationPlatoonTemplate& t = *m_template;
  const int i = m_index;
  switch (m_place) {
    case Place::kElements: m_directionMils = ToMils(ElementTables(t, m_combat).direction[i]); break;
    case Place::kLines: {
      m_directionMils = ToMils(LineTables(*m_company, m_combat).direction[i]);
      m_maxLength = (m_combat ? m_company->m_combatLineMaxLength : m_company->m_adminLineMaxLength)[i];
      m_stackOpposite =
          (m_combat ? m_company->m_combatLineStackOpposite : m_company->m_adminLineStackOpposite)[i];
      break;
    }
    case Place::kPlatoons:
      m_lineNumber = (m_combat ? m_company->m_combatSlotLine : m_company->m_adminSlotLine)[i];
      m_platoonFormation = (m_combat ? m_company->m_combatSlotFormation : m_company->m_adminSlotFormation)[i];
      break;
  }
  // These flags belong to the whole template, not to the place, and are reloaded with every place.
  // A value of 5 ticks NATO and Insurgent.
  m_nato = (t.m_commandAndControl & 1) != 0;
  m_soviet = (t.m_commandAndControl & 2) != 0;
  m_insurgent = (t.m_commandAndControl & 4) != 0;
}

void CFormationTemplateDialog::StorePlace() {
  CFormationPlatoonTemplate& t = *m_template;
  const int i = m_index;
  // The inverse of ToMils: the user sees whole mils, the template keeps radians.
  const auto radians = static_cast<float>(m_directionMils * kMilsToRadians);
  switch (m_place) {
    case Place::kElements: ElementTables(t, m_combat).direction[i] = radians; break;
    case Place::kLines:
      LineTables(*m_company, m_combat).direction[i] = radians;
      (m_combat ? m_company->m_combatLineMaxLength : m_company->m_adminLineMaxLength)[i] = m_maxLength;
      (m_combat ? m_company->m_combatLineStackOpposite : m_company->m_adminLineStackOpposite)[i] =
          m_stackOpposite ? 1 : 0;
      break;
    case Place::kPlatoons:
      (m_combat ? m_company->m_combatSlotLine : m_company->m_adminSlotLine)[i] = m_lineNumber;
      (m_combat ? m_company->m_combatSlotFormation : m_company->m_adminSlotFormation)[i] = m_platoonFormation;
      break;
  }
  // Rebuilt from the three boxes alone, so a higher bit does not survive: 13 loads as NATO and
  // Insurgent and is stored as 5.
  t.m_commandAndControl = (m_nato ? 1 : 0) | (m_soviet ? 2 : 0) | (m_insurgent ? 4 : 0);
}

void CFormationTemplateDialog::DoDataExchange(qor::DataExchange& dx) {
  // When showing, the fields must be loaded before they are passed to the controls; when saving, a
  // load here would only fetch the old values.
  if (!dx.IsSaving()) LoadPlace();
  if (m_place != Place::kPlatoons) dx.Int(kDirection, m_directionMils, -6400, 6400);
  if (m_place == Place::kLines) {
    dx.Float(kMaxLength, m_maxLength, -FLT_MAX, FLT_MAX);
    dx.Check(kStackOpposite, m_stackOpposite);
  }
  if (m_place == Place::kPlatoons) {
    dx.Int(kLineNumber, m_lineNumber, 0, 9);
    dx.Text(kPlatoonFormation, m_platoonFormation);
  }
  // The name and marker piece are exchanged directly with the copy and take no part in LoadPlace
  // or StorePlace.
  dx.Text(kName, m_template->m_name);
  dx.Text(kGraphic, m_template->m_markerPieceName);
  dx.Check(kNato, m_nato);
  dx.Check(kSoviet, m_soviet);
  dx.Check(kInsurgent, m_insurgent);
  if (dx.IsSaving()) {
    // After a failed exchange the place keeps its earlier values, as the fields may hold only part
    // of the input.
    if (!dx.Failed()) StorePlace();
  } else {
    SetControlText(kCurrent, PlaceCaption());
  }
}

// Steps the cursor by one place, going round at the ends. Forward, a company runs through Combat
// and Admin elements, Combat and Admin lines, Combat and Admin platoons, then starts again; a
// platoon template just alternates between Combat and Admin elements.
void CFormationTemplateDialog::Move(bool forward) {
  const Place before = m_place;
  const bool wrapped = forward ? m_index >= LastIndex(m_place) : m_index <= 0;
  if (!wrapped) {
    m_index += forward ? 1 : -1;
    return;
  }
  // A company's kind of place moves on out of Admin going forward and back
  // out of Combat going back, so that Back retraces Next.
  const bool kindChanges = m_company && (forward ? !m_combat : m_combat);
  if (kindChanges && forward) {
    m_place = before == Place::kElements ? Place::kLines
              : before == Place::kLines  ? Place::kPlatoons
                                         : Place::kElements;
  } else if (kindChanges) {
    m_place = before == Place::kElements ? Place::kPlatoons
              : before == Place::kLines  ? Place::kElements
                                         : Place::kLines;
  }
  // Flipped only after kindChanges has been worked out from the old variant. The index comes last,
  // because LastIndex must be asked about the new kind of place.
  m_combat = !m_combat;
  m_index = forward ? 0 : LastIndex(m_place);
}

bool CFormationTemplateDialog::PressButton(int id) {
  switch (id) {
    case kNext:
    case kBack:
      // Must come before Move, since StorePlace writes to the place the cursor is on. Input that
      // fails keeps the user at this place.
      if (!UpdateData(true)) return false;
      Move(id == kNext);
      UpdateData(false);
      return true;
    case kChooseGraphic: {
      // Starts from the text in the control, which may be newer than the template's. The choice is
      // written to both, so no full exchange is needed and other unsaved input stays.
      std::string name = ControlText(kGraphic);
      if (!qor::ChoosePieceName(m_pieceNames, name)) return false;
      m_template->m_markerPieceName = name;
      SetControlText(kGraphic, name);
      return true;
    }
    case kChooseFormation: {
      if (m_place != Place::kPlatoons || !m_company || !qor::HasApp()) return false;
      const int chosen = qor::App().Choose("Choose a formation from the List", m_platoonFormations, -1);
      // Refuses a negative answer as well as one past the end, which also covers an empty list.
      if (chosen < 0 || chosen >= static_cast<int>(m_platoonFormations.size())) return false;
      // The name goes to the field, the slot's table and the control, so all three agree without
      // an exchange.
      m_platoonFormation = m_platoonFormations[static_cast<size_t>(chosen)];
      (m_combat ? m_company->m_combatSlotFormation : m_company->m_adminSlotFormation)[m_index] =
          m_platoonFormation;
      SetControlText(kPlatoonFormation, m_platoonFormation);
      return true;
    }
    default: return false;
  }
}

bool CFormationTemplateDialog::Click(int x, int y) {
  const int side = 2 * m_halfWidth;
  // The drawing is a square with pixels from 0 to side - 1: a half width of 100 accepts 199 and
  // refuses 200. Platoon slots have no position to set.
  if (x < 0 || y < 0 || x >= side || y >= side || m_place == Place::kPlatoons) return false;
  // The tables below are bare pointers without bounds, so the index is checked before they are
  // used.
  if (m_index < 0 || m_index > LastIndex(m_place)) return false;
  const float centre = static_cast<float>(m_halfWidth);
  // Undoes ToPixel: with a half width of 100 and 2 pixels per unit, pixel (120, 90) gives (10, 5).
  const float ux = (static_cast<float>(x) - centre) / PixelsPerUnit();
  const float uy = (centre - static_cast<float>(y)) / PixelsPerUnit();
  const PlaceTables tables =
      m_place == Place::kElements ? ElementTables(*m_template, m_combat) : LineTables(*m_company, m_combat);
  // Goes into the copy at once with no exchange, so a direction typed but not yet saved stays in
  // its control.
  tables.x[m_index] = ux;
  tables.y[m_index] = uy;
  return true;
}
