/*
 * Moves values between a dialog's members and the text of its controls, and records how the dialog
 * ended. Each UpdateData call makes one DataExchange pass over the fields named in DoDataExchange:
 * loading writes members out as text, saving parses and checks the text before storing it. The
 * first failure shows a message and notes its control, and later fields in that pass then leave
 * their members alone. Open loads the controls, and PressOK or PressCancel settles the result.
 */
#include "common/dialogs/dialog_controller.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/app_services.h"

namespace qor {

namespace {

// The text without the blanks around it.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool ParseLong(const std::string& text, long long& out) {
  const std::string t = Trimmed(text);
  if (t.empty()) return false;
  // strtoll reports overflow through errno and does not clear it on success, so an old error must
  // be removed first.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  // The whole text has to be the number: " 12 " passes after trimming, "12a" and "1.5" do not.
  // `out` is left as it was on failure.
  if (errno != 0 || end == nullptr || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseDouble(const std::string& text, double& out) {
  const std::string t = Trimmed(text);
  if (t.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // strtod also reads "inf" and "nan". A NaN would slip through the callers' range checks, since
  // both comparisons with it are false.
  if (errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A number as the messages show it: no trailing zeros.
std::string Shown(double v) {
  char buffer[64];
  // %g also suits float members: 0.1f shows as 0.1 rather than 0.100000001.
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// ControlText returns a reference, so an unknown control needs an empty string that outlives the
// call.
const std::string kEmpty;

}  // namespace

std::string IntegerFieldText() { return "Please enter an integer."; }

std::string IntegerRangeText(long long minimum, long long maximum) {
  return "Please enter an integer between " + std::to_string(minimum) + " and " + std::to_string(maximum) +
         ".";
}

std::string NumberFieldText() { return "Please enter a number."; }

std::string NumberRangeText(double minimum, double maximum) {
  return "Please enter a number between " + Shown(minimum) + " and " + Shown(maximum) + ".";
}

std::string LengthLimitText(size_t maximum) {
  return "Enter no more than " + std::to_string(maximum) + " characters.";
}

// --- DataExchange ------------------------------------------------------------

const std::string* DataExchange::Saved(int id) const {
  // Null tells the field methods to leave their member alone, either because this pass loads or
  // because an earlier field failed.
  if (!m_saving || m_failed) return nullptr;
  return &m_dialog.ControlText(id);
}

void DataExchange::Load(int id, const std::string& text) {
  if (!m_saving) m_dialog.SetControlText(id, text);
}

void DataExchange::Fail(int id, const std::string& message) {
  // Set before anything else, so that later fields in the pass get null from Saved and the user
  // sees one message only.
  m_failed = true;
  m_dialog.SetFailedControl(id);
  AfxMessageBox(message, "", MsgButtons::Ok, MsgIcon::Warning);
}

void DataExchange::Text(int id, std::string& value, size_t maxLength) {
  Load(id, value);
  const std::string* text = Saved(id);
  if (text == nullptr) return;
  // A maximum of 0 means no limit; otherwise bytes are counted.
  if (maxLength > 0 && text->size() > maxLength) return Fail(id, LengthLimitText(maxLength));
  value = *text;
}

void DataExchange::Long(int id, long long& value, long long minimum, long long maximum) {
  Load(id, std::to_string(value));
  const std::string* text = Saved(id);
  if (text == nullptr) return;
  long long v = 0;
  if (!ParseLong(*text, v)) return Fail(id, IntegerFieldText());
  if (v < minimum || v > maximum) return Fail(id, IntegerRangeText(minimum, maximum));
  value = v;
}

void DataExchange::Int(int id, int& value, int minimum, int maximum) {
  // Going through long long lets the range check refuse 3000000000 instead of wrapping it. When
  // loading or after a failure, v still holds the old value and the cast back changes nothing.
  long long v = value;
  Long(id, v, minimum, maximum);
  value = static_cast<int>(v);
}

void DataExchange::UInt(int id, unsigned& value, unsigned minimum, unsigned maximum) {
  long long v = value;
  Long(id, v, minimum, maximum);
  value = static_cast<unsigned>(v);
}

void DataExchange::Float(int id, float& value, float minimum, float maximum) {
  Load(id, Shown(value));
  const std::string* text = Saved(id);
  if (text == nullptr) return;
  double v = 0;
  if (!ParseDouble(*text, v)) return Fail(id, NumberFieldText());
  if (v < minimum || v > maximum) return Fail(id, NumberRangeText(minimum, maximum));
  value = static_cast<float>(v);
}

void DataExchange::FloatTruncated(int id, float& value, int minimum, int maximum) {
  Load(id, Shown(value));
  const std::string* text = Saved(id);
  if (text == nullptr) return;
  double v = 0;
  if (!ParseDouble(*text, v)) return Fail(id, NumberFieldText());
  // The limits apply to the whole part, but the fraction is stored: with 0..10, 10.9 passes and
  // stays 10.9, while 11 is refused.
  const double whole = std::trunc(v);
  if (whole < minimum || whole > maximum) return Fail(id, IntegerRangeText(minimum, maximum));
  value = static_cast<float>(v);
}

void DataExchange::Check(int id, bool& value) {
  Load(id, value ? "1" : "0");
  // Any text other than "1" counts as off, including the empty text of a control that was never
  // set.
  if (const std::string* text = Saved(id)) value = Trimmed(*text) == "1";
}

void DataExchange::Check(int id, int& value) {
  bool on = value != 0;
  Check(id, on);
  // Without this test, merely loading the dialog would turn a member of 5 into 1.
  if (m_saving && !m_failed) value = on ? 1 : 0;
}

void DataExchange::Radio(int id, int& index) {
  Load(id, std::to_string(index));
  const std::string* text = Saved(id);
  if (text == nullptr) return;
  long long v = -1;
  // -1 means no button is chosen. Unreadable or out-of-range text also gives -1 and does not fail
  // the pass.
  index = ParseLong(*text, v) && v >= -1 && v <= INT_MAX ? static_cast<int>(v) : -1;
}

// --- DialogController --------------------------------------------------------

DialogController::~DialogController() = default;

const std::string& DialogController::ControlText(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? kEmpty : it->second;
}

void DialogController::SetControlText(int id, std::string text) { m_controls[id] = std::move(text); }

bool DialogController::UpdateData(bool save) {
  // Forgets the control of an earlier failed pass; 0 stands for none.
  m_failedControl = 0;
  DataExchange dx(*this, save);
  DoDataExchange(dx);
  return !dx.Failed();
}

void DialogController::Open() {
  // Resetting the result lets the same object be opened again after it was closed.
  m_result = Result::Open;
  m_failedControl = 0;
  // Runs before OnInitDialog, so that texts set there are not overwritten by the members.
  UpdateData(false);
  OnInitDialog();
}

bool DialogController::PressOK() {
  // Once the dialog is settled, OnOK does not run again: the answer is true after OK and false
  // after Cancel.
  if (m_result != Result::Open) return m_result == Result::Ok;
  // A refusal leaves the result at Open, so the user can correct the entry and press OK again.
  if (!OnOK()) return false;
  m_result = Result::Ok;
  return true;
}

void DialogController::PressCancel() {
  if (m_result != Result::Open) return;
  OnCancel();
  m_result = Result::Cancel;
}

}  // namespace qor
