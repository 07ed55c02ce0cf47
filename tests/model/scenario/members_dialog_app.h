#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/dialog_members.h"
#include "common/testing/fake_app.h"

namespace qor::testing {

// The fake application with the builder's member dialogs answered from a
// script, each dialog's template recorded as it runs, and the chooser's
// lists recorded as they were offered. An unscripted dialog is cancelled.
class MembersDialogApp : public FakeApp {
 public:
  using Answer = std::function<bool(DialogMembers&)>;

  void AnswerMembers(std::initializer_list<Answer> answers) {
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
  }
  bool RunMembersDialog(DialogMembers& members) override {
    membersRun.push_back(members.TemplateId());
    if (m_answers.empty()) return false;
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer(members);
  }
  int Choose(const std::string& prompt, const std::vector<std::string>& items, int initial) override {
    choicePrompts.push_back(prompt);
    choiceLists.push_back(items);
    return FakeApp::Choose(prompt, items, initial);
  }
  size_t PendingAnswers() const { return m_answers.size(); }

  std::vector<int> membersRun;
  std::vector<std::string> choicePrompts;
  std::vector<std::vector<std::string>> choiceLists;

 private:
  std::deque<Answer> m_answers;
};

// OK on a dialog of the members' type, after `change` typed its values;
// a dialog of another type fails the test and is cancelled.
template <class Members>
MembersDialogApp::Answer Ok(std::function<void(Members&)> change = {}) {
  return [change](DialogMembers& d) {
    auto* m = dynamic_cast<Members*>(&d);
    EXPECT_NE(m, nullptr) << "dialog " << d.TemplateId() << " answered as another";
    if (!m) return false;
    if (change) change(*m);
    return true;
  };
}

// Cancel on whatever dialog comes; with `change`, the user typed first.
inline MembersDialogApp::Answer Cancel() {
  return [](DialogMembers&) { return false; };
}

}  // namespace qor::testing
