// The Map menu's commands on the document's game map: DX Convert, opening,
// editing, saving and exporting the map, and its AI help map.
#include <memory>
#include <string>

#include "builder/app/builder_view.h"
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "common/data_file.h"
#include "display/bitmap_image.h"
#include "display/dc.h"
#include "model/battlefield/dx_convert_builder.h"
#include "model/battlefield/game_map.h"

namespace {

// A save dialog for a file of the data folder; its stored name, or empty on
// Cancel.
std::string AskDataName(const std::string& ext) {
  std::string name;
  return qor::AskSaveDataName(name, ext) ? name : std::string();
}

std::string DataPath(const std::string& stored) {
  auto path = qor::App().GetFolders().Target(stored);
  return path ? path->string() : std::string();
}

}  // namespace

bool CQorsmithDoc::OnMapDxConvert() {
  qor::AppServices& app = qor::App();
  ResetViewTools();
  // The three files first; Cancel in any writes nothing.
  qor::FileDialogRequest request;
  request.open = true;
  request.defaultExt = "bmp";
  request.initialName = "*.bmp";
  std::string source;
  if (!app.FileDialog(request, source)) return false;
  const std::string sheetName = AskDataName("bmp");
  if (sheetName.empty()) return false;
  const std::string mapName = AskDataName("map");
  if (mapName.empty()) return false;

  // The picture and its tile size before anything is given up: a picture
  // that cannot be cut leaves the current map as it is.
  qor::BitmapImage picture;
  if (!qor::ReadPictureBmp(source, &picture)) return false;
  qor::TileLayout layout;
  if (!qor::FindTileLayout(picture.Width(), picture.Height(), &layout)) {
    qor::AfxMessageBox(qor::NoTileSizeText(picture.Width(), picture.Height()), "Error", qor::MsgButtons::Ok,
                       qor::MsgIcon::Error);
    return false;
  }
  bool changed = false;
  if (GetGameMap()) {
    if (qor::AfxMessageBox("You are about to destroy the current\r\ngame map.  Do you wish to continue?",
                           "Warning", qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
      return false;
    if (m_builderView && m_builderView->IsOverviewMapShown()) m_builderView->HideOverviewMap();
    m_gameMap.reset();
    m_present[kGameMap] = 0;
    SetModifiedFlag(true);
    changed = true;
  }

  const bool ready = app.State().displayReady && app.GetScreen() != nullptr;
  if (!qor::WriteTileFiles(picture, DataPath(sheetName), ready ? DataPath(mapName) : std::string(), &layout))
    return changed;
  if (!ready) return changed;
  qor::AfxMessageBox(qor::TileLayoutStatistics(layout), "stats", qor::MsgButtons::Ok,
                     qor::MsgIcon::Information);

  std::string gameMapName;
  if (!qor::AskSaveDataName(gameMapName, "gmp", qor::RefuseProtected(qor::ProtectKind::GameMap)))
    return changed;
  auto map = std::make_unique<CQorGameMap>();
  map->m_tileWidth = layout.tileWidth;
  map->m_tileHeight = layout.tileHeight;
  // The count takes in the black slot 0 before the tiles: the sheet holds
  // n + 1 slots, and the game draws no cell beyond the count.
  map->m_tileCount = layout.Count() + 1;
  map->m_colourTileName = sheetName;
  map->m_tileMapName = mapName;
  map->m_name = gameMapName;
  map->SaveAs(0);
  SetModifiedFlag(true);
  changed = true;

  if (qor::AfxMessageBox("Do you wish to load\r\nthis new game map?", "Question", qor::MsgButtons::YesNo,
                         qor::MsgIcon::Question) != qor::MsgResult::Yes)
    return changed;
  // Only a map whose parts loaded is installed.
  if (!map->LoadFromFile(map->m_name, app.GetScreen())) {
    qor::AfxMessageBox("The new game map \"" + map->m_name + "\" could not be loaded.", "Error",
                       qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return changed;
  }
  m_gameMap = std::move(map);
  m_present[kGameMap] = 1;
  if (m_builderView) {
    m_builderView->ApplyViewProperties();
    m_builderView->RestoreZoomFromViewProperties();
  }
  return changed;
}

bool CQorsmithDoc::OnMapOpen() { return OpenMap(""); }

bool CQorsmithDoc::OnMapEdit() {
  CQorGameMap* map = GetGameMap();
  if (!map) return false;
  ResetViewTools();
  if (m_builderView && m_builderView->IsOverviewMapShown()) m_builderView->HideOverviewMap();
  if (!map->EditParts(qor::App().GetScreen())) return false;
  SetModifiedFlag(true);
  if (m_builderView) {
    m_builderView->UpdateOverviewMap();
    m_builderView->RedrawOverviewMap();
    m_builderView->ApplyViewProperties();
  }
  return true;
}

bool CQorsmithDoc::OnMapSave() {
  CQorGameMap* map = GetGameMap();
  return map && map->SaveAs(0);
}

bool CQorsmithDoc::OnMapSaveAs() {
  CQorGameMap* map = GetGameMap();
  return map && map->SaveAs(1);
}

bool CQorsmithDoc::OnMapExport(CDC* viewDc) {
  CQorGameMap* map = GetGameMap();
  if (!map) return false;
  ResetViewTools();
  CDC memory;
  if (!memory.CreateCompatibleDC(viewDc)) return false;
  map->ExportMap(&memory);
  return false;  // the document does not change
}

bool CQorsmithDoc::OnAIHelpMapNewList() {
  CQorGameMap* map = GetGameMap();
  if (!map || !map->NewAIHelpMap()) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::OnAIHelpMapOpen() {
  CQorGameMap* map = GetGameMap();
  if (!map || !map->OpenAIHelpMap()) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::OnAIHelpMapSave(bool ask) {
  CQorGameMap* map = GetGameMap();
  if (!map || !map->SaveAIHelpMap(ask)) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::OnAIHelpMapAutoGenerate(int kind) {
  CQorGameMap* map = GetGameMap();
  if (!map || !map->AutoGenerateAIHelpMap(kind)) return false;
  SetModifiedFlag(true);
  return true;
}
