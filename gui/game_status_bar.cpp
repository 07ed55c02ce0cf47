/*
 * Lays out a status bar in one of two forms, lock-key indicators or clock panes, and picks and
 * paints an icon for the light conditions. Text panes are kept in a map by id and changed through
 * SetPaneText, while the light pane is a custom widget outside that map. Its paint event calls
 * UpdateIllumination, which reads the clock phase and light factor and stores the icon index that
 * the same paint then draws from the strip.
 */
#include "gui/game_status_bar.h"

#include <QLabel>
#include <QPainter>

#include "common/app_services.h"
#include "gui/frame_bitmaps.h"
#include "model/battlefield/environment.h"
#include "model/scenario/qor_doc.h"

namespace qor {

int IlluminationIconFor(const std::string& dayPhase, bool hasLight, float lightFactor, int previous) {
  if (dayPhase.empty()) return 0;
  if (dayPhase == "BMNT" || dayPhase == "EENT") return 1;
  if (dayPhase != "NIGHT") return previous;
  if (!hasLight || lightFactor == 0.0f) return 2;
  if (lightFactor < 0.125f) return 3;
  if (lightFactor < 0.25f) return 4;
  if (lightFactor < 0.375f) return 5;
  return 6;
}

// The owner-drawn illumination pane: the current icon of the strip at its
// top left corner, nothing while no icon is chosen (or none loaded).
class CGameStatusBar::LightPaneWidget : public QWidget {
 public:
  explicit LightPaneWidget(CGameStatusBar* bar) : QWidget(bar), m_bar(bar) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // Brings the icon index up to date before drawing; the result is ignored because a paint is
    // already under way.
    m_bar->UpdateIllumination();
    const int icon = m_bar->m_currentIcon;
    const int w = m_bar->m_iconWidth;
    if (icon < 0 || icon > 6 || w <= 0 || m_bar->m_icons.isNull()) return;
    // The icon is drawn only while "[no clock dialog]" is set and the clock display is on.
    if (!HasApp() || !App().GetSettings().GetBool("[no clock dialog]") || !App().IsClockDisplayOn()) return;
    QPainter p(this);
    // Cuts one column out of the strip: with icons 24 wide, icon 3 starts at x = 72.
    p.drawImage(QPoint(0, 0), m_bar->m_icons, QRect(w * icon, 0, w, m_bar->m_icons.height()));
  }

 private:
  CGameStatusBar* m_bar;
};

CGameStatusBar::CGameStatusBar(bool clockPanes, const StatusPaneIds& ids, QWidget* parent)
    : QStatusBar(parent), m_clockPanes(clockPanes), m_ids(ids) {
  setSizeGripEnabled(false);
  auto* message = new QLabel(this);
  m_panes[m_ids.message] = message;
  addWidget(message, 1);
  auto add = [this](int id, const QString& text, const QString& sizing) {
    auto* label = new QLabel(text, this);
    // The sample text reserves the width, with 8 pixels to spare, so the pane does not start out
    // too narrow while it is empty.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sizing) + 8);
    label->setObjectName(QString("pane%1").arg(id));
    m_panes[id] = label;
    addPermanentWidget(label);
  };
  if (!m_clockPanes) {
    // Qt reads no lock state on Linux: the indicators keep their texts, greyed.
    add(m_ids.caps, "CAP", "CAP");
    add(m_ids.num, "NUM", "NUM");
    add(m_ids.scroll, "SCRL", "SCRL");
    for (int id : {m_ids.caps, m_ids.num, m_ids.scroll}) m_panes[id]->setEnabled(false);
    return;
  }
  add(m_ids.elapsed, "", "Day %D, %H:%M:%S (X%C)");
  add(m_ids.gameTime, "", "Day %D, %H:%M:%S");
  add(m_ids.weather, "", "The weather really sucks today");
  m_lightPane = new LightPaneWidget(this);
  m_lightPane->setObjectName(QString("pane%1").arg(m_ids.light));
  m_lightPane->setMinimumSize(24, 16);
  addPermanentWidget(m_lightPane);
  LoadIlluminationIcons();
}

std::vector<int> CGameStatusBar::PaneIds() const {
  if (!m_clockPanes) return {m_ids.message, m_ids.caps, m_ids.num, m_ids.scroll};
  // The light id is listed although it is not in m_panes, so PaneText returns an empty string for
  // it and IsPaneEnabled returns false.
  return {m_ids.message, m_ids.elapsed, m_ids.gameTime, m_ids.weather, m_ids.light};
}

QString CGameStatusBar::PaneText(int id) const {
  auto it = m_panes.find(id);
  return it == m_panes.end() ? QString() : it->second->text();
}

bool CGameStatusBar::IsPaneEnabled(int id) const {
  auto it = m_panes.find(id);
  return it != m_panes.end() && it->second->isEnabled();
}

void CGameStatusBar::SetPaneText(int id, const QString& text, bool enabled) {
  auto it = m_panes.find(id);
  // Ids that this form of the bar does not have are ignored, so callers need not know which form
  // is in use.
  if (it == m_panes.end()) return;
  if (it->second->text() != text) it->second->setText(text);
  it->second->setEnabled(enabled);
}

void CGameStatusBar::LoadIlluminationIcons() {
  // Reset first, so that a failed load leaves nothing to draw. An icon index of -1 means none
  // chosen yet.
  m_icons = QImage();
  m_iconWidth = 0;
  m_currentIcon = -1;
  if (!HasApp()) return;
  m_icons = ReadDataBitmap(App().GetSettings().GetString("[illumination icon bitmap]"));
  // The strip holds seven icons of equal width; a width of 170 gives 24 each and leaves the last 2
  // pixels unused. A null image gives 0, which the paint code skips.
  m_iconWidth = m_icons.width() / 7;
  if (m_lightPane && !m_icons.isNull()) m_lightPane->setMinimumSize(m_iconWidth, m_icons.height());
}

// Returns true only when the icon index changed. The phase text is stored even if the icon stays
// the same.
bool CGameStatusBar::UpdateIllumination() {
  if (!m_clockPanes || !HasApp() || !App().IsClockDisplayOn()) return false;
  AppServices& app = App();
  m_lightText = app.GetClockPhaseText();
  bool hasLight = false;
  float light = 0.0f;
  if (CQorDoc* doc = app.GetDocument()) {
    if (CQorEnvironment* env = doc->GetEnvironmentComponent()) {
      hasLight = true;
      light = env->GetLightFactor();
    }
  }
  const int icon = IlluminationIconFor(m_lightText, hasLight, light, m_currentIcon);
  if (icon == m_currentIcon) return false;
  m_currentIcon = icon;
  return true;
}

}  // namespace qor
