#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "model/forces/ui/main_shortcuts.h"

namespace qor {

// The window of an information window: a modeless dialog that tells its
// owner when the user closes it, and passes the keys it does not use to
// the map view.
class InfoDialogWindow : public QDialog {
 public:
  InfoDialogWindow(QWidget* parent, std::function<void()> onClose);
  // The owner let go: closing the window no longer tells it.
  void Detach() { m_onClose = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Escape closes the window like its close box.
  void reject() override { close(); }

 private:
  std::function<void()> m_onClose;
};

// What every information window does alike: its window exists while it is
// open, counts as an open window of the application, sits at the left edge
// with its bottom on the bottom of the parent (the map view), and is closed
// by its close box or by its owner.
class InfoWindowBase {
 public:
  explicit InfoWindowBase(QWidget* parent) : m_parent(parent) {}
  virtual ~InfoWindowBase();
  InfoWindowBase(const InfoWindowBase&) = delete;
  InfoWindowBase& operator=(const InfoWindowBase&) = delete;

  bool IsOpen() const { return !m_window.isNull(); }
  // Destroys the window when open.
  void Close();
  // The window while open; null otherwise.
  QDialog* GetWindow() const { return m_window.data(); }
  // The main window whose shortcuts keys typed in the window reach first
  // (from the next window made on).
  void SetMainWindowLink(MainWindowLink link) { m_mainWindow = std::move(link); }

 protected:
  // Makes the window when it is not open (`build` then fills it); true when
  // it was made now.
  bool Create(const QString& caption, const std::function<void(QDialog*)>& build);
  // Shows it in its place on top.
  void ShowInPlace();
  // Called once the window is gone, whoever closed it.
  virtual void OnClosed() {}

 private:
  void OnUserClose();

  QPointer<QWidget> m_parent;
  MainWindowLink m_mainWindow;
  QPointer<InfoDialogWindow> m_window;
};

}  // namespace qor
