#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "common/record_lines.h"

class QKeyEvent;
class QListWidget;
class QDialog;
class QWidget;

namespace qor {
class FireMissionLogWindow;

// What the Fire Mission Log asks of the map view; each may be empty.
struct FireMissionLogHooks {
  // A double-clicked line: the view selects and centres what the line's
  // record names (the view's ShowFireMissionLogEntry).
  std::function<void(const RecordLineWindow::LineRecord&)> showEntry;
  // Keys typed in the log go to the map view.
  std::function<void(QKeyEvent*)> forwardKey;
  // The user closed the log (the view clears its flag for it).
  std::function<void()> closed;
};
}  // namespace qor

// The modeless Fire Mission Log: for one side, a line per planned mission of
// its units and per round in the air, under the columns "Unit", "Grid",
// "##", "Ammo" and "Time to Splash". The units component owns it as its
// line-list window and refreshes it; a double click centres the map on the
// line's point. Destroying the object closes the window.
class CFireMissionLogDialog : public qor::LineListWindow, public qor::RecordLineWindow {
 public:
  explicit CFireMissionLogDialog(qor::FireMissionLogHooks hooks = {});
  ~CFireMissionLogDialog() override;
  CFireMissionLogDialog(const CFireMissionLogDialog&) = delete;
  CFireMissionLogDialog& operator=(const CFireMissionLogDialog&) = delete;

  // Makes the window under the parent when it does not exist, and shows it.
  void CreateModeless(QWidget* parent);
  // Lines without records (each centres nowhere); the side stays.
  void SetLines(const std::vector<std::string>& lines) override;
  // Replaces the kept lines and records and, while the window exists, the
  // list (kept at the same top line while the list has the focus) and the
  // caption.
  void SetRecordLines(const std::vector<std::string>& lines, const std::vector<LineRecord>& records,
                      int side) override;
  bool IsOpen() const override;
  // Closes the window as its close box does.
  void Close();
  // The builder's placement: at the left edge of the view's screen, level
  // with the top of the view's client area, the window's size kept.
  void PlaceAtScreenLeft(const QWidget* view);

  const std::vector<std::string>& GetLines() const { return m_lines; }
  const std::vector<LineRecord>& GetRecords() const { return m_records; }
  int GetSide() const { return m_side; }
  QDialog* GetWindow() const;
  QListWidget* GetList() const;

 private:
  void Refill();
  void OnDoubleClick();

  qor::FireMissionLogHooks m_hooks;
  int m_side = 0;
  std::vector<std::string> m_lines;
  std::vector<LineRecord> m_records;
  QPointer<qor::FireMissionLogWindow> m_window;
};

namespace qor {
// The game's Fire Mission Log for AppServices::CreateFireMissionLog: the
// window opened under the parent (the main window), not yet filled.
std::unique_ptr<LineListWindow> MakeFireMissionLog(QWidget* parent, FireMissionLogHooks hooks);
// The builder's Fire Mission Log: a window of its own (no parent, so it
// stays beside the frame) placed at the screen's left edge level with the
// map view's client top; its keys go to the view through the hooks.
std::unique_ptr<CFireMissionLogDialog> MakeBuilderFireMissionLog(const QWidget* view,
                                                                 FireMissionLogHooks hooks);
}  // namespace qor
