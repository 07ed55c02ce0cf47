#pragma once

#include <QImage>
#include <QStatusBar>
#include <QString>
#include <map>
#include <string>
#include <vector>

class QLabel;

namespace qor {

// The illumination icon for the clock window's day-phase text: 0 by day
// (empty text), 1 at "BMNT" or "EENT", and at "NIGHT" by the light factor
// (2 at exactly 0.0, 3 below 0.125, 4 below 0.25, 5 below 0.375, else 6);
// `hasLight` false (no environment) gives 2, the darkest. Any other text
// keeps `previous`.
int IlluminationIconFor(const std::string& dayPhase, bool hasLight, float lightFactor, int previous);

// The identifiers of the status bar's panes (the message pane first); each
// program numbers them its own way.
struct StatusPaneIds {
  int message = 0;
  int caps = 0;
  int num = 0;
  int scroll = 0;
  int elapsed = 0;
  int gameTime = 0;
  int weather = 0;
  int light = 0;
};

// The status bar: the message pane and, by the "[no clock dialog]" setting,
// either the keyboard-lock indicators or the clock panes with the owner-drawn
// illumination icon.
class CGameStatusBar : public QStatusBar {
 public:
  CGameStatusBar(bool clockPanes, const StatusPaneIds& ids, QWidget* parent);

  bool HasClockPanes() const { return m_clockPanes; }
  // The panes' identifiers in order (0 first).
  std::vector<int> PaneIds() const;
  QString PaneText(int id) const;
  bool IsPaneEnabled(int id) const;
  void SetPaneText(int id, const QString& text, bool enabled = true);

  // Reads the file named by "[illumination icon bitmap]" from the data
  // folder; a missing or unreadable file leaves the pane blank.
  void LoadIlluminationIcons();
  const QImage& IlluminationBitmap() const { return m_icons; }
  int IconWidth() const { return m_iconWidth; }
  int CurrentIcon() const { return m_currentIcon; }
  const std::string& LightText() const { return m_lightText; }
  // Works out the icon from the clock window's day phase (as the pane's
  // drawing does); only while the clock panes are shown and the clock
  // display is on. True when it changed.
  bool UpdateIllumination();
  QWidget* LightPane() const { return m_lightPane; }

 private:
  class LightPaneWidget;
  bool m_clockPanes;
  StatusPaneIds m_ids;
  std::map<int, QLabel*> m_panes;
  QWidget* m_lightPane = nullptr;
  QImage m_icons;
  int m_iconWidth = 0;
  int m_currentIcon = -1;
  std::string m_lightText;
};

}  // namespace qor
