/*
 * Carries out the map menu's work on elevation maps, terrain type lists and copied terrain areas.
 * The elevation commands build a map in memory, make its contour bitmap and only then ask where to
 * write it, so a cancelled or failed step ends the command before a file is created. Opening a
 * type list likewise reads into a local list first and replaces the terrain's own types after the
 * last question is answered.
 */
#include "builder/mapedit/map_commands.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "builder/mapedit/dem_importer.h"
#include "common/app_services.h"
#include "common/archive.h"
#include "common/data_file.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_array.h"

namespace qor {

namespace {

// Closes the file on early returns and exceptions. unique_ptr does not call it for a null pointer,
// so a failed fopen needs no special care.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The save dialog of a new elevation map; its full path, or empty on Cancel.
std::string AskElevationMapPath() {
  FileDialogRequest request;
  request.open = false;
  request.defaultExt = "emp";
  request.initialName = "*.emp";
  std::string path;
  return App().FileDialog(request, path) ? path : std::string();
}

// Asks a path until the map is written there or the dialog is cancelled.
bool SaveNewElevationMap(CElevationMap& map) {
  // A failed write shows the message and asks for another path, keeping the map in memory; only
  // Cancel gives it up.
  for (;;) {
    const std::string path = AskElevationMapPath();
    if (path.empty()) return false;
    if (WriteElevationMapTo(map, path)) return true;
    AfxMessageBox("The elevation map could not be written to " + path + ".", "Error", MsgButtons::Ok,
                  MsgIcon::Error);
  }
}

}  // namespace

bool WriteElevationMapTo(CElevationMap& map, const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  try {
    // The archive lives inside the try block, so it is destroyed before the file is closed below.
    CArchive ar(file.get(), CArchive::store, Folders::FileNameOf(path));
    map.Serialize(ar);
    ar.Flush();
  } catch (const ArchiveError&) {
    return false;
  }
  // Buffered data may fail to reach the disk only at the close, so its result counts as part of
  // the write. release() gives up ownership first, otherwise FilePtr would close the same file
  // again.
  return std::fclose(file.release()) == 0;
}

bool NewElevationMapCommand(CDC* dc) {
  int result = 0;
  CDemImporter importer(&result);
  // The importer reports through `result`, which starts at 0; the command goes on only when
  // construction has left a 1 there.
  if (result != 1) return false;
  auto map = std::make_unique<CElevationMap>();
  if (!importer.CreateElevationMap(map.get())) return false;
  if (!map->SaveContourBitmap(dc)) return false;
  return SaveNewElevationMap(*map);
}

bool XdmCommand() {
  CDemImporter importer;
  return importer.ConvertDemToDataFile();
}

bool ImportHarrowMapCommand(CDC* dc) {
  auto map = std::make_unique<CElevationMap>();
  FileDialogRequest request;
  request.open = true;
  request.defaultExt = "map";
  std::string path;
  FilePtr file;
  // A path that cannot be opened brings the prompt and the file dialog back; Cancel is the way
  // out.
  while (!file) {
    App().MessageBox("Specify the Harrow Map that you want to load into Qor Vantage Suite", "Question",
                     MsgButtons::Ok, MsgIcon::None);
    if (!App().FileDialog(request, path)) return false;
    file.reset(std::fopen(path.c_str(), "rb"));
  }
  {
    // The inner block ends the archive's life before file.reset() closes the file it reads from.
    CArchive ar(file.get(), CArchive::load, Folders::FileNameOf(path));
    if (!map->ImportHarrowMap(ar)) return false;
  }
  file.reset();
  if (!map->SaveContourBitmap(dc)) return false;
  return SaveNewElevationMap(*map);
}

bool OpenTerrainTypes(CTerrainArray& terrain) {
  AppServices& app = App();
  // An empty type list has nothing to lose, so the first warning is skipped for it.
  if (!terrain.m_types.IsEmpty() &&
      app.MessageBox("This will destroy the current terrain types list.", "Warning!", MsgButtons::OkCancel,
                     MsgIcon::Warning) != MsgResult::Ok) {
    return false;
  }
  // Holds the new list until the second question is answered; a cancel or a read error up to then
  // leaves the terrain unchanged.
  qor::ObArray<CTerrainType> types;
  std::string name;
  try {
    if (!ChooseDataFile(name, "ttp", [&](const std::string& stored) {
          if (stored.empty()) return false;
          std::optional<Folders::Path> path = app.GetFolders().Resolve(stored);
          std::error_code ec;
          if (!path || !std::filesystem::is_regular_file(*path, ec)) return false;
          FilePtr file(std::fopen(path->c_str(), "rb"));
          if (!file) return false;
          CArchive ar(file.get(), CArchive::load, Folders::FileNameOf(stored));
          // Items go into `read` and move to `types` only when complete. An ArchiveError thrown
          // halfway therefore never leaves a partial list in `types`; it ends in the catch below.
          qor::ObArray<CTerrainType> read;
          read.SerializeItems(ar);
          types = std::move(read);
          return true;
        })) {
      return false;
    }
  } catch (const ArchiveError& e) {
    AfxMessageBox(std::string("The terrain types could not be read: ") + e.what(), "Error", MsgButtons::Ok,
                  MsgIcon::Error);
    return false;
  }
  // Asked only when areas exist, since they refer to the types about to be replaced.
  if (!terrain.m_areas.IsEmpty() &&
      app.MessageBox(
          "You are about to change your terrain list's types.\nAll undefined terrain objects will be erased.",
          "Warning!", MsgButtons::OkCancel, MsgIcon::Warning) != MsgResult::Ok) {
    return false;
  }
  terrain.m_types = std::move(types);
  // Must follow the replacement, because the areas' type indexes have to be fitted to the new list
  // and not to the old one.
  terrain.ClampTypeIndexes();
  return true;
}

bool SaveTerrainTypesAs(CTerrainArray& terrain) {
  std::string name;
  return SaveDataFile(name, "ttp", [&](std::FILE* file) {
    CArchive ar(file, CArchive::store, "terrain types");
    terrain.m_types.SerializeItems(ar);
    // Pushes the archive's buffered data out before the callback answers true.
    ar.Flush();
    return true;
  });
}

// Defined here because the header only forward-declares CTerrain, and the unique_ptr member needs
// the complete type to delete it.
TerrainClipboard::TerrainClipboard() = default;
TerrainClipboard::~TerrainClipboard() = default;

// A click that hits no area answers false and keeps whatever was copied before.
bool TerrainClipboard::Copy(const CTerrainArray& terrain, float x, float y) {
  const CTerrain* area = terrain.GetTerrainAt(x, y);
  if (area == nullptr) return false;
  // A separate object, so the kept area stays usable after the original is changed or removed.
  m_kept = std::make_unique<CTerrain>(*area);
  return true;
}

void TerrainClipboard::MoveKeptTo(float x, float y) {
  if (m_kept) m_kept->MoveCenterTo(x, y);
}

bool TerrainClipboard::Paste(CTerrainArray& terrain, float x, float y) {
  if (!m_kept) return false;
  m_kept->MoveCenterTo(x, y);
  // Adds a copy of the kept area, which stays in the clipboard, so one Copy can serve several
  // pastes.
  terrain.m_areas.Add(std::make_unique<CTerrain>(*m_kept));
  return true;
}

}  // namespace qor
