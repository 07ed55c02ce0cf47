/*
 * Gives small input dialogs their exchange, opening and OK steps. Fields are exchanged in the
 * order written here, and the first one refused ends a save pass. The list chooser keeps its
 * selection as a row of a sorted copy and maps it back to the caller's order on OK. The time entry
 * splits a total of seconds on opening and rebuilds it on OK.
 */
#include "common/dialogs/entry_dialogs.h"

#include <algorithm>
#include <utility>

#include "common/byte_string.h"

using qor::DataExchange;

// --- CListChoiceDialog ---------------------------------------------------------

CListChoiceDialog::CListChoiceDialog() : m_prompt("Choose the weapon to edit from list") {}

CListChoiceDialog::CListChoiceDialog(std::vector<std::string> names) : m_names(std::move(names)) {}

void CListChoiceDialog::DoDataExchange(DataExchange& dx) {
  // The exchange gets a copy, so a save pass leaves m_prompt as the caller set it.
  std::string prompt = m_prompt;
  dx.Text(kPrompt, prompt);
}

void CListChoiceDialog::OnInitDialog() {
  // A sorted list box orders its rows ignoring case.
  m_rows = m_names;
  std::stable_sort(m_rows.begin(), m_rows.end(), [](const std::string& a, const std::string& b) {
    return qor::ToUpper(a) < qor::ToUpper(b);
  });
  m_selectedRow = -1;
  if (m_chosenIndex >= 0 && m_chosenIndex < static_cast<int>(m_names.size()))
    SelectRowText(m_names[static_cast<size_t>(m_chosenIndex)]);
}

bool CListChoiceDialog::SelectRowText(const std::string& text) {
  auto it = std::find(m_rows.begin(), m_rows.end(), text);
  if (it == m_rows.end()) return false;
  m_selectedRow = static_cast<int>(it - m_rows.begin());
  return true;
}

// Works from the selected row, not the control texts, so no exchange runs. For names b, A, b the
// rows are A, b, b, and confirming row 2 answers index 0.
bool CListChoiceDialog::OnOK() {
  if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_rows.size())) return false;
  const std::string& text = m_rows[static_cast<size_t>(m_selectedRow)];
  if (text.empty()) return false;
  m_chosenText = text;
  // With equal names the first one in the caller's order wins.
  auto it = std::find(m_names.begin(), m_names.end(), m_chosenText);
  m_chosenIndex = static_cast<int>(it - m_names.begin());
  return true;
}

// --- CNewNameDialog --------------------------------------------------------------

void CNewNameDialog::DoDataExchange(DataExchange& dx) { dx.Text(kName, m_name, kMaxLength); }

// --- CEnterNumberDialog, CEnterFloatDialog ---------------------------------------

void CEnterNumberDialog::DoDataExchange(DataExchange& dx) {
  dx.Int(kValue, m_value, m_minimum, m_maximum);
  dx.Text(kPrompt, m_prompt);
}

void CEnterFloatDialog::DoDataExchange(DataExchange& dx) {
  dx.FloatTruncated(kValue, m_value, m_minimum, m_maximum);
  dx.Text(kPrompt, m_prompt);
}

// --- CTimeEntryDialog ------------------------------------------------------------

void CTimeEntryDialog::DoDataExchange(DataExchange& dx) {
  dx.Int(kHours, m_hours, 0, 32767);
  dx.Int(kMinutes, m_minutes, 0, 59);
  dx.Int(kSeconds, m_seconds, 0, 59);
}

void CTimeEntryDialog::OnInitDialog() {
  m_hours = m_total / 3600;
  // 3725 seconds split into 1 hour, 62 - 60 = 2 minutes and 5 seconds.
  m_minutes = m_total / 60 - m_hours * 60;
  m_seconds = m_total % 60;
  // Open loaded the controls before this step, so the split values need a load of their own.
  UpdateData(false);
}

bool CTimeEntryDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // The total is taken before the hours are reduced: 30 hours count as 108000 seconds, and only
  // then does m_hours become 6.
  m_total = m_hours * 3600 + m_minutes * 60 + m_seconds;
  m_hours %= 24;
  return true;
}

// --- CIFEffectsDialog ------------------------------------------------------------

void CIFEffectsDialog::DoDataExchange(DataExchange& dx) {
  dx.Int(kPGM, m_pgm, 0, 100);
  dx.Int(kDPICM, m_dpicm, 0, 100);
  dx.Int(kHE, m_he, 0, 100);
  dx.Int(kNuclear, m_nuclear, 0, 100);
  dx.Int(kChemical, m_chemical, 0, 100);
}
