#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "builder/forceedit/edit_dialog_runner.h"
#include "common/dialogs/dialog_controller.h"
#include "common/testing/fake_app.h"

namespace qor::testing {

// The fake application answering the model's member dialogs as the builder
// does, with the real controllers, scripted through AnswerDialogs.
class BuilderDialogApp : public FakeApp {
 public:
  bool RunMembersDialog(DialogMembers& members) override { return RunEditMembersDialog(members); }
};

// A scripted answer for a dialog of that class; another class fails the test.
template <class Dialog>
FakeApp::DialogAnswer As(std::function<void(Dialog&)> act) {
  return [act](DialogController& d) {
    auto* dialog = dynamic_cast<Dialog*>(&d);
    ASSERT_NE(dialog, nullptr) << d.Caption();
    act(*dialog);
  };
}

}  // namespace qor::testing
