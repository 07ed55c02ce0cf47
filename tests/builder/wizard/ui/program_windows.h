// What the tests that drive the real builder program share: the widgets
// application with a settings store of the test program's own, and a
// script of the modal windows the program shows, acted on through their
// own widgets (QTest events) as each one comes up, with the menus' own
// actions found by their texts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/builder/widget_test_support.h"

namespace qor::testing {

// The widgets application, with recent files going to a settings store of
// this test program's own.
inline void EnsureProgramApp() {
  static bool once = [] {
    QStandardPaths::setTestModeEnabled(true);
    static const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("qor_builder_ui_settings_" + std::to_string(::getpid()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings.string()));
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(settings, ec);
    });
    return true;
  }();
  (void)once;
  EnsureWidgetsApp();
}

// A window's text without its mnemonic marks.
inline QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

// What a window shows, for a failure's message: its class, caption, texts
// and the names of its fields.
inline std::string DescribeWindow(QWidget* w) {
  std::string out = std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\"";
  for (auto* label : w->findChildren<QLabel*>())
    if (!label->text().isEmpty()) out += " label[" + label->text().left(80).toStdString() + "]";
  for (auto* button : w->findChildren<QAbstractButton*>())
    out += " button[" + button->objectName().toStdString() + ":" + Plain(button->text()).toStdString() + "]";
  for (auto* edit : w->findChildren<QLineEdit*>())
    out += " edit[" + edit->objectName().toStdString() + "=" + edit->text().toStdString() + "]";
  for (auto* combo : w->findChildren<QComboBox*>()) {
    out += " combo[" + combo->objectName().toStdString() + ":";
    for (int i = 0; i < combo->count(); ++i) out += (i ? "|" : "") + combo->itemText(i).toStdString();
    out += "]";
  }
  for (auto* list : w->findChildren<QListWidget*>()) {
    out += " list[" + list->objectName().toStdString() + ":";
    for (int i = 0; i < list->count(); ++i) out += (i ? "|" : "") + list->item(i)->text().toStdString();
    out += "]";
  }
  return out;
}

// The button of a window by object name or shown text; null when none.
inline QAbstractButton* FindButton(QWidget* w, const QString& nameOrText) {
  for (auto* b : w->findChildren<QAbstractButton*>())
    if (b->objectName() == nameOrText || Plain(b->text()) == Plain(nameOrText)) return b;
  return nullptr;
}

// Where the user aims at a widget: its middle, but on a check box or a
// radio button its mark and text, which alone take the click (the rest of a
// row as wide as its window does not).
inline QPoint AimAt(QWidget* widget) {
  auto* button = qobject_cast<QAbstractButton*>(widget);
  const bool check = qobject_cast<QCheckBox*>(widget) != nullptr;
  if (!button || (!check && !qobject_cast<QRadioButton*>(widget))) return widget->rect().center();
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  const QRect part = button->style()->subElementRect(
      check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &option, button);
  return part.isValid() ? part.center() : widget->rect().center();
}

// A click of the left button on a widget, as the user makes it.
inline void Click(QWidget* widget) {
  if (widget) QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, AimAt(widget));
}

inline bool ClickButton(QWidget* w, const QString& nameOrText) {
  QAbstractButton* b = FindButton(w, nameOrText);
  if (!b) return false;
  Click(b);
  return true;
}

// The field's text replaced by typing.
inline bool TypeInto(QLineEdit* edit, const QString& text) {
  if (!edit) return false;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
  return true;
}

inline bool TypeInto(QWidget* w, const char* name, const QString& text) {
  return TypeInto(w->findChild<QLineEdit*>(name), text);
}

// A combo box's row chosen with the keys, as the user picks it: the first
// row, then down to the row of `text`; false when no row shows it.
inline bool ChooseRow(QComboBox* combo, const QString& text) {
  const int row = combo ? combo->findText(text) : -1;
  if (row < 0) return false;
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < row; ++i) QTest::keyClick(combo, Qt::Key_Down);
  return combo->currentIndex() == row;
}

// A list's row clicked, as the user picks it; false when no row shows it.
inline bool ClickRow(QListWidget* list, const QString& text) {
  if (!list) return false;
  const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
  if (items.isEmpty()) return false;
  list->scrollToItem(items.front());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(items.front()).center());
  return list->currentItem() == items.front();
}

// The modal windows a command will show, in order: each is checked by its
// caption when it comes up and then acted on. A window that is not the
// next one expected is a failure and is closed (Escape), so that a script
// gone wrong ends instead of waiting.
class WindowScript : public QObject {
 public:
  using Act = std::function<void(QWidget*)>;

  WindowScript() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    m_timer.start();
  }

  void Expect(const std::string& caption, Act act) { m_steps.push_back({caption, std::move(act)}); }
  // A message box under `caption` answered with `button`.
  void Box(const std::string& caption, QMessageBox::StandardButton button = QMessageBox::Ok) {
    Expect(caption, [button, caption, this](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QAbstractButton* b = box ? box->button(button) : nullptr;
      if (!b) {
        Fail("the box \"" + caption + "\" has not the button asked for: " + DescribeWindow(w));
        return;
      }
      Click(b);
    });
  }
  // A file dialog answered with a path typed into its name field.
  void File(const std::string& caption, const std::string& path) {
    Expect(caption, [path, this](QWidget* w) {
      auto* edit = w->findChild<QLineEdit*>("fileNameEdit");
      if (!edit) {
        Fail("no name field in the file dialog: " + DescribeWindow(w));
        return;
      }
      TypeInto(edit, QString::fromStdString(path));
      QTest::keyClick(edit, Qt::Key_Return);
    });
  }

  bool Done() const { return m_steps.empty(); }
  size_t Left() const { return m_steps.size(); }
  const std::vector<std::string>& Failures() const { return m_failures; }
  // Every window seen, as DescribeWindow tells it.
  const std::vector<std::string>& Seen() const { return m_seen; }
  void Fail(const std::string& what) { m_failures.push_back(what); }

 private:
  struct Step {
    std::string caption;
    Act act;
  };

  void Tick() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    if (w->property("qorScripted").toBool()) {
      // A window its step left open holds the script: closed after a while.
      if (w != m_waiting) {
        m_waiting = w;
        m_waitingSince.start();
      } else if (m_waitingSince.elapsed() > kStuckMs) {
        Fail("window left open by its step: " + DescribeWindow(w));
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        m_waiting = nullptr;
      }
      return;
    }
    w->setProperty("qorScripted", true);
    const std::string caption = w->windowTitle().toStdString();
    m_seen.push_back(DescribeWindow(w));
    if (m_steps.empty() || m_steps.front().caption != caption) {
      Fail("unexpected window " + DescribeWindow(w) +
           (m_steps.empty() ? std::string(", none expected")
                            : ", expected \"" + m_steps.front().caption + "\""));
      QPointer<QWidget> shown(w);
      QTimer::singleShot(0, w, [shown] {
        if (auto* d = qobject_cast<QDialog*>(shown.data())) d->reject();
      });
      return;
    }
    Act act = std::move(m_steps.front().act);
    m_steps.pop_front();
    // After this tick: the act may open a window of its own, whose loop
    // must see this timer again.
    QPointer<QWidget> shown(w);
    QTimer::singleShot(0, w, [shown, act] {
      if (shown) act(shown.data());
    });
  }

  static constexpr int kStuckMs = 5000;
  QTimer m_timer;
  QPointer<QWidget> m_waiting;
  QElapsedTimer m_waitingSince;
  std::deque<Step> m_steps;
  std::vector<std::string> m_failures;
  std::vector<std::string> m_seen;
};

// The menu bar's command under the texts of its menus (mnemonics left
// out), after the menus' own update as they open; null when none.
inline QAction* MenuAction(QMenuBar* bar, const std::vector<QString>& path) {
  QList<QAction*> actions = bar->actions();
  for (size_t i = 0; i < path.size(); ++i) {
    QAction* found = nullptr;
    for (QAction* a : actions)
      if (!a->isSeparator() && Plain(a->text()) == Plain(path[i])) found = a;
    if (!found) return nullptr;
    if (i + 1 == path.size()) return found;
    QMenu* menu = found->menu();
    if (!menu) return nullptr;
    emit menu->aboutToShow();
    actions = menu->actions();
  }
  return nullptr;
}

}  // namespace qor::testing
