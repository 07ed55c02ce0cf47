// The fake application as map authoring meets it: every progress step
// looks at its window (the clock moves a slice at each reading), the reasons
// of the Please Wait windows are kept, and the dialogs are answered through
// FakeApp::AnswerDialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/entry_dialogs.h"
#include "common/dialogs/progress_slice.h"
#include "common/testing/fake_app.h"

namespace qor::testing {

class MapAuthoringApp : public FakeApp {
 public:
  MapAuthoringApp() { SetMilliClock(std::make_unique<SliceClock>()); }

  std::unique_ptr<ProgressWindow> CreateProgressWindow(const std::string& reason) override {
    waits.push_back(reason);
    return FakeApp::CreateProgressWindow(reason);
  }

  // An answer typing `text` into control `id` and pressing OK.
  static DialogAnswer Enter(int id, std::string text) {
    return [id, text](DialogController& dialog) {
      dialog.SetControlText(id, text);
      dialog.PressOK();
    };
  }
  // An answer to an Enter Number (floating-point form) dialog that records
  // its prompt and types `text`.
  DialogAnswer Number(std::string text) {
    return [this, text](DialogController& dialog) {
      if (auto* number = dynamic_cast<CEnterFloatDialog*>(&dialog)) prompts.push_back(number->m_prompt);
      dialog.SetControlText(CEnterFloatDialog::kValue, text);
      dialog.PressOK();
    };
  }
  // An answer that records the prompt of a number dialog and cancels it.
  DialogAnswer CancelNumber() {
    return [this](DialogController& dialog) {
      if (auto* number = dynamic_cast<CEnterFloatDialog*>(&dialog)) prompts.push_back(number->m_prompt);
      dialog.PressCancel();
    };
  }

  std::vector<std::string> waits;    // the Please Wait windows' reasons, in order
  std::vector<std::string> prompts;  // of the number dialogs answered

 private:
  struct SliceClock : MilliClock {
    uint32_t Now() const override { return now += ProgressSlice::kSliceMs; }
    mutable uint32_t now = 0;
  };
};

}  // namespace qor::testing
