/*
 * Shows a hole's kind as a radio index and its direction as whole mils, converting both on opening
 * and back on OK.
 */
#include "builder/mapedit/hole_properties_dialog.h"

#include "common/geometry.h"

void CHolePropertiesDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Radio(kKindGroup, m_kindIndex);
  dx.Int(kDirection, m_mils, 0, 6400);
}

void CHolePropertiesDialog::OnInitDialog() {
  m_kindIndex = m_kind == 2 ? 1 : 0;
  // A full circle is 6400 mils, so 1.5708 radians becomes 1600; the 0.5 rounds before truncation.
  m_mils = qor::TruncToInt(double(m_direction) * 1018.5916 + 0.5);
  UpdateData(false);
}

bool CHolePropertiesDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // A selection keeps each hole's kind; only the direction is applied.
  if (!m_several) m_kind = m_kindIndex == 1 ? 2 : 1;
  m_direction = float(m_mils) * 0.0009817478f;
  return true;
}
