#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace qor {

// The standard refusals of the dialogs' field checks, shown under the
// warning icon. The model's Qt edits and the dialog controllers use the same
// words.
std::string IntegerFieldText();                                      // "Please enter an integer."
std::string IntegerRangeText(long long minimum, long long maximum);  // "... between 0 and 100."
std::string NumberFieldText();                                       // "Please enter a number."
std::string NumberRangeText(double minimum, double maximum);
std::string LengthLimitText(size_t maximum);  // "Enter no more than 256 characters."

class DialogController;

// One pass of a dialog's data exchange between its members and the texts of
// its controls (DialogController::ControlText), in the order the dialog
// lists its fields. Loading writes every member to its control; saving reads
// the controls back, and the first control that fails its check shows the
// standard message, becomes the failed control and ends the pass (the later
// calls do nothing). A member keeps its value when its control fails.
//
// Controls are texts: edits hold what is typed, a check box "0" or "1", a
// radio group the index of its checked button ("-1" for none).
class DataExchange {
 public:
  DataExchange(DialogController& dialog, bool saving) : m_dialog(dialog), m_saving(saving) {}

  bool IsSaving() const { return m_saving; }
  bool Failed() const { return m_failed; }

  // A text of at most `maxLength` characters (0: no limit).
  void Text(int id, std::string& value, size_t maxLength = 0);
  // Whole numbers in minimum..maximum inclusive; a blank or unparsable text
  // is refused with the integer message.
  void Int(int id, int& value, int minimum, int maximum);
  void UInt(int id, unsigned& value, unsigned minimum, unsigned maximum);
  void Long(int id, long long& value, long long minimum, long long maximum);
  // A number in minimum..maximum inclusive.
  void Float(int id, float& value, float minimum, float maximum);
  // A number whose whole part (truncated toward zero) lies in
  // minimum..maximum; the number as typed is kept, so 10.9 passes a
  // maximum of 10 and 0.5 fails a minimum of 1.
  void FloatTruncated(int id, float& value, int minimum, int maximum);
  void Check(int id, bool& value);
  // A check box over a record's int flag: 1 checked, 0 not.
  void Check(int id, int& value);
  void Radio(int id, int& index);

 private:
  // The control's text when saving and nothing failed yet; null otherwise.
  const std::string* Saved(int id) const;
  void Load(int id, const std::string& text);
  void Fail(int id, const std::string& message);

  DialogController& m_dialog;
  bool m_saving;
  bool m_failed = false;
};

// A modal dialog without its window: the members a caller presets and reads
// back after OK, the opening step, the field checks, the buttons' actions
// and the OK step. A view (Qt Widgets) binds its controls to ControlText by
// control id, calls Open before it shows, copies the controls in before every
// button that reads them, and after each action copies ControlText back out
// and moves the focus to FailedControl when there is one. The scripted fake
// of the application services drives a controller the same way, without
// windows.
//
// The caller's side:
//   CNewNameDialog dlg;
//   dlg.m_name = "Tank 1";
//   if (qor::App().RunDialog(dlg)) use(dlg.m_name);
class DialogController {
 public:
  enum class Result { Open, Ok, Cancel };

  virtual ~DialogController();

  // The window's caption.
  virtual std::string Caption() const = 0;

  // --- the controls' side of the exchange -----------------------------------
  // The text of a control ("" for one never written).
  const std::string& ControlText(int id) const;
  void SetControlText(int id, std::string text);
  // The control that failed the last check; 0 when none did.
  int FailedControl() const { return m_failedControl; }

  // Runs the exchange: to the controls (false) or from them with the
  // checks (true). False when a check failed.
  bool UpdateData(bool save);

  // --- what the view and the fake press ------------------------------------
  // The opening: members to controls, then the dialog's own opening step.
  void Open();
  // OK: the dialog's OK step (by default the checked exchange); true when
  // the dialog closed with OK.
  bool PressOK();
  // Cancel, the close box and Escape: ends with Cancel, the members as the
  // caller left them unless a button had already changed them.
  void PressCancel();
  // Any other button, by control id; true when it did something. The
  // view copies its controls in before and out after.
  virtual bool PressButton(int id) { return false; }

  Result GetResult() const { return m_result; }
  bool IsOk() const { return m_result == Result::Ok; }

 protected:
  friend class DataExchange;
  virtual void DoDataExchange(DataExchange& dx) {}
  virtual void OnInitDialog() {}
  // The OK step; true ends the dialog with OK. The default reads the
  // controls with their checks.
  virtual bool OnOK() { return UpdateData(true); }
  // Runs as the dialog ends with Cancel.
  virtual void OnCancel() {}

  void SetFailedControl(int id) { m_failedControl = id; }

 private:
  std::map<int, std::string> m_controls;
  int m_failedControl = 0;
  Result m_result = Result::Open;
};

}  // namespace qor
