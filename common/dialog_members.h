#pragma once

#include <string>

namespace qor {

// The members of a modal dialog that the model presets and reads back after
// OK, without the dialog itself: the program shows the dialog of that
// template (AppServices::RunMembersDialog), its controls bound to these
// members, and the model stays free of windows. Each dialog's members are a
// struct of their own deriving from this one.
class DialogMembers {
 public:
  virtual ~DialogMembers() = default;
  // The dialog template's number.
  virtual int TemplateId() const = 0;
};

// The Enter Number dialog: a whole number within minimum..maximum, or the
// one extra value a caller also accepts.
struct NumberEntryMembers : DialogMembers {
  static constexpr int kTemplate = 275;
  static constexpr int kNoExtra = -2147483647 - 1;
  int TemplateId() const override { return kTemplate; }
  std::string prompt;
  int value = 0;
  int minimum = 0;
  int maximum = 0;
  int alsoAccepted = kNoExtra;
};

// The time entry: a duration in whole seconds.
struct TimeEntryMembers : DialogMembers {
  static constexpr int kTemplate = 125;
  int TemplateId() const override { return kTemplate; }
  long long totalSeconds = 0;
};

}  // namespace qor
