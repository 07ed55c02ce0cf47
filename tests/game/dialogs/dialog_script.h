#pragma once

// Plays the player's part in the game's modal dialogs: each dialog shown is
// handed to the next step of a script, which acts on it as a player would.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/app/qor_app.h"

namespace qor::gametest {

class DialogScript {
 public:
  using Step = std::function<void(QDialog&)>;

  explicit DialogScript(QorApp& app) : m_app(app) {
    app.SetDialogDriver([this](QDialog& dialog) { Next(dialog); });
  }
  ~DialogScript() { m_app.SetDialogDriver(nullptr); }
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  DialogScript& Then(Step step) {
    m_steps.push_back(std::move(step));
    return *this;
  }
  // The dialogs shown so far, by template id (their object names).
  const std::vector<std::string>& Shown() const { return m_shown; }
  bool Done() const { return m_steps.empty(); }

 private:
  void Next(QDialog& dialog) {
    m_shown.push_back(dialog.objectName().toStdString());
    if (m_steps.empty()) {
      ADD_FAILURE() << "no step for dialog " << m_shown.back();
      // The start menu would come back for ever: leave it by Exit.
      if (auto* exit = dialog.findChild<QAbstractButton*>("1147")) exit->click();
      return;
    }
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step(dialog);
  }

  QorApp& m_app;
  std::deque<Step> m_steps;
  std::vector<std::string> m_shown;
};

// Clicks the dialog's button of that control id.
inline void Click(QDialog& dialog, int id) {
  auto* button = dialog.findChild<QAbstractButton*>(QString::number(id));
  ASSERT_NE(button, nullptr) << "no button " << id << " in " << dialog.objectName().toStdString();
  ASSERT_TRUE(button->isVisible() && button->isEnabled()) << "button " << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

// A step that expects dialog `templateId` and clicks a button.
inline DialogScript::Step Press(const std::string& templateId, int id) {
  return [templateId, id](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName().toStdString(), templateId);
    Click(dialog, id);
  };
}

// Selects the list entry of that text in list 1026.
inline void Select(QDialog& dialog, const QString& text) {
  auto* list = dialog.findChild<QListWidget*>("1026");
  ASSERT_NE(list, nullptr);
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty()) << "no entry " << text.toStdString();
  list->setCurrentItem(found.front());
}

// A step that selects an entry of list 1026 and presses OK.
inline DialogScript::Step Pick(const std::string& templateId, const QString& text) {
  return [templateId, text](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName().toStdString(), templateId);
    Select(dialog, text);
    Click(dialog, 1);
  };
}

}  // namespace qor::gametest
