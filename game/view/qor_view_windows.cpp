// The view's overview map: shown, hidden, fed with the map and refreshed as
// the view moves.
#include "game/view/qor_view.h"
#include "game/windows/overview_map_dialog.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_units.h"

bool CQorView::HasOverviewPictures() const {
  const CQorGameMap* map = GetMap();
  return map && map->GetElevationMap() && (!map->m_colourTileName.empty() || !map->m_contourTileName.empty());
}

void CQorView::ShowOverviewMap(bool store) {
  if (!HasOverviewPictures() || m_overviewShown) return;
  m_overview->Open();
  m_overviewShown = m_overview->IsShown();
  if (m_overviewShown && store) StoreViewSettings(false);
}

void CQorView::HideOverviewMap(bool store) {
  if (!m_overviewShown) return;
  m_overview->Close();
  m_overviewShown = false;
  if (store) StoreViewSettings(false);
}

void CQorView::UpdateOverviewMap() {
  if (!HasOverviewPictures()) return;
  CQorDoc* doc = GetDocument();
  CQorUnits* units = doc && doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
  m_overview->SetMap(GetMap(), units);
}

void CQorView::RefreshOverviewMap() {
  if (!m_overview || !HasOverviewPictures()) return;
  // A map opened since the window last took one is taken first.
  if (m_overview->Map() != GetMap()) {
    UpdateOverviewMap();
    return;
  }
  m_overview->Refresh();
}

void CQorView::OnOverviewMapClosed() {
  m_overviewShown = false;
  StoreViewSettings(false);
}

bool CQorView::CloseOverviewMap() {
  const bool shown = m_overviewShown;
  if (shown) m_overview->Close();
  m_overviewShown = false;
  // The document is about to let its map and units go.
  m_overview->SetMap(nullptr, nullptr);
  return shown;
}

void CQorView::ReopenOverviewMap() {
  UpdateOverviewMap();
  ShowOverviewMap(false);
}
