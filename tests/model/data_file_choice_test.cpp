// Every loader finds its file the same way: a file chosen inside the data
// folder is stored by its path there and opens again by that name; a file
// outside is refused and the dialog asks again; Cancel gives up.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "display/screen.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/formation_template.h"
#include "model/orders/order.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit_array.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/equipment/equipment_files.h"

namespace {

namespace fs = std::filesystem;
using qor::testing::FakeApp;
using qor::testing::SmallMapSet;
using qor::testing::WriteFile;

// Pairs a file writer with a loader of the same kind, so that one test body can drive loaders
// whose own signatures differ. The extension serves twice: it builds the file names, and it is the
// default extension that the open dialog must show.
struct Loader {
  const char* what;
  const char* ext;
  // Writes a good file of the kind at the path.
  std::function<void(const fs::path&)> write;
  // Loads by the stored name; the name kept afterwards, or nothing.
  std::function<std::optional<std::string>(const std::string&)> load;
};

// The fixture supplies a temporary base folder, a small set of good map files and a screen, which
// the map parts need for loading. Its helpers return lambdas that hold this, so a Loader must not
// outlive the test object.
class DataFileChoice : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, not of this list: app first, then
  // the temporary base, then the map set, so the base folder is in place before SmallMapSet gets
  // the app.
  DataFileChoice() : base(app.UseTempBase()), set(app) { screen.Create(400, 300); }

  fs::path Data() { return app.GetFolders().Data(); }

  // A map whose manifest names `name` for the part `field`, the other parts
  // as in the small set; the part's stored name after loading.
  std::optional<std::string> LoadPart(std::string CQorGameMap::*field, const std::string& name) {
    // A manifest of good parts is written first and one name in it is then replaced. The other
    // parts open unasked, so each dialog and message counted by the test belongs to the part under
    // test.
    set.WriteManifest("parts.gmp", "small.emp", "empty.aim");
    CQorGameMap manifest;
    manifest.LoadFile("parts.gmp");
    manifest.*field = name;
    manifest.SaveFile("parts.gmp");
    // A second map object reads the saved manifest, so the name under test goes through the file
    // instead of being left over in memory.
    CQorGameMap map;
    if (!map.LoadFile("parts.gmp") || !map.LoadParts(&screen)) return std::nullopt;
    // Success of LoadParts is not taken as proof of an elevation map: for that field a null map
    // counts as not loaded, which is what the Cancel case expects.
    if (field == &CQorGameMap::m_elevationName && map.GetElevationMap() == nullptr) return std::nullopt;
    return map.*field;
  }
  // Without options copy_file fails on an existing target, so the caller must remove the old file
  // first.
  std::function<void(const fs::path&)> CopyOf(const char* part) {
    return [this, part](const fs::path& to) { fs::copy_file(Data() / part, to); };
  }
  std::function<std::optional<std::string>(const std::string&)> PartLoader(std::string CQorGameMap::*field) {
    return [this, field](const std::string& name) { return LoadPart(field, name); };
  }

  std::vector<Loader> Loaders() {
    // Turns a loader's result into what the test compares: the name the object holds after a
    // successful load, or nothing after a failed one. The name is copied into the result, so it
    // outlives the local object it came from.
    auto kept = [](bool ok, const std::string& name) {
      return ok ? std::optional<std::string>(name) : std::nullopt;
    };
    return {
        {"weapon list", "wep", [](const fs::path& p) { qor::testing::WriteWeapons(p, {3}); },
         [kept](const std::string& n) {
           CWeaponArray a;
           return kept(a.LoadFile(n), a.m_fileName);
         }},
        {"vehicle list", "veh", [](const fs::path& p) { qor::testing::WriteVehicles(p, "w.wep"); },
         [kept](const std::string& n) {
           CVehicleArray a;
           // The loader gets a local copy of the name, but the answer is read from the object,
           // since the stored name is what counts.
           std::string name = n;
           return kept(a.LoadFile(name), a.GetFileName());
         }},
        {"piece list", "pca",
         [](const fs::path& p) {
           // A list left as constructed is enough for a good file, because the test checks names
           // and not contents.
           CPieceArray a;
           WriteFile(p, a);
         },
         [kept](const std::string& n) {
           CPieceArray a;
           return kept(a.LoadFile(n), a.GetFileName());
         }},
        {"sound list", "smg",
         [](const fs::path& p) {
           CSoundManager s;
           WriteFile(p, s);
         },
         [kept](const std::string& n) {
           CSoundManager s;
           return kept(s.LoadFile(n), s.GetFileName());
         }},
        {"AI help map", "aim",
         [](const fs::path& p) { ASSERT_TRUE(CAITerrainArray().StoreFile(p.string())); },
         [kept](const std::string& n) {
           CAITerrainArray a;
           return kept(a.LoadFile(n), a.GetName());
         }},
        {"environment", "env",
         [](const fs::path& p) {
           CQorEnvironment e;
           WriteFile(p, e);
         },
         [kept](const std::string& n) {
           CQorEnvironment e;
           return kept(e.LoadFile(n), e.m_name);
         }},
        {"obstacle list", "fob",
         [](const fs::path& p) {
           CObstacleArray a;
           WriteFile(p, a);
         },
         [kept](const std::string& n) {
           CObstacleArray a;
           int side = -1;
           std::string name = n;
           // The numeric result is compared with zero to fit the bool that kept takes; several
           // loaders below need the same.
           return kept(a.LoadFile(&side, nullptr, name) != 0, a.m_name);
         }},
        {"hole list", "hoa",
         [](const fs::path& p) {
           CHoleArray a;
           WriteFile(p, a);
         },
         [kept](const std::string& n) {
           CHoleArray a;
           std::string name = n;
           return kept(a.LoadFile(nullptr, nullptr, name), a.m_name);
         }},
        {"overlay graphics", "gra",
         [](const fs::path& p) {
           CGraphicArray a;
           WriteFile(p, a);
         },
         [kept](const std::string& n) {
           CGraphicArray a;
           return kept(a.LoadFile(n), a.m_name);
         }},
        {"unit file", "unt",
         [](const fs::path& p) {
           CUnitArray a;
           WriteFile(p, a);
         },
         [kept](const std::string& n) {
           CUnitArray a;
           return kept(LoadUnitFile(&a, n) != 0, a.m_fileName);
         }},
        {"tactical SOP orders", "sop",
         [](const fs::path& p) {
           CUnitOrderArray a;
           WriteFile(p, a);
         },
         [kept](const std::string& n) {
           CUnitOrderArray a;
           return kept(LoadOrderSOPFile(&a, n), a.m_sopFileName);
         }},
        {"formation templates", "frm",
         [](const fs::path& p) {
           CFormationTemplateArray a;
           WriteFile(p, a);
         },
         [kept](const std::string& n) {
           CFormationTemplateArray a;
           return kept(LoadFormationTemplateFile(&a, n) != 0, a.m_fileName);
         }},
        {"operations order", "ord",
         [](const fs::path& p) {
           COrder o;
           WriteFile(p, o);
         },
         [kept](const std::string& n) {
           COrder o;
           return kept(LoadOperationsOrderFile(&o, n) != 0, o.m_fileName);
         }},
        {"hierarchy", "hra",
         [](const fs::path& p) {
           CHierarchyArray a;
           WriteFile(p, a);
         },
         [kept](const std::string& n) {
           // The loader fills this pointer, so it is read only after success; on failure an empty
           // string stands in, which kept drops anyway.
           std::unique_ptr<CHierarchyArray> a;
           const bool ok = LoadHierarchyPackage(a, n) != 0;
           return kept(ok, ok ? a->m_fileName : std::string());
         }},
        {"map colour tiles", "bmp", CopyOf("small_colour.bmp"), PartLoader(&CQorGameMap::m_colourTileName)},
        {"map tile map", "map", CopyOf("small.map"), PartLoader(&CQorGameMap::m_tileMapName)},
        {"map elevation", "emp", CopyOf("small.emp"), PartLoader(&CQorGameMap::m_elevationName)},
        {"map help map", "aim", CopyOf("empty.aim"), PartLoader(&CQorGameMap::m_aiHelpMapName)},
    };
  }

  FakeApp app;
  fs::path base;
  SmallMapSet set;
  CScreen screen;
};

TEST_F(DataFileChoice, EveryLoaderStoresAChoiceByItsPathInTheDataFolder) {
  for (const Loader& loader : Loaders()) {
    SCOPED_TRACE(loader.what);
    const std::string found = std::string("found.") + loader.ext;
    // This file is not created, so loading it has to bring up the dialog.
    const std::string missing = std::string("missing.") + loader.ext;
    fs::create_directories(Data() / "sub");
    fs::create_directories(base / "elsewhere");
    for (const fs::path& p : {Data() / found, Data() / "sub" / found, base / "elsewhere" / found}) {
      // The extension aim occurs twice in the list, so the second of those loaders meets the files
      // of the first. Removing them lets CopyOf write again; removing a file that does not exist
      // is no error.
      fs::remove(p);
      loader.write(p);
    }
    struct Case {
      const char* what;
      // One entry for each dialog, in order; an empty entry stands for Cancel.
      std::vector<std::optional<std::string>> answers;
      std::optional<std::string> stored;
      size_t dialogs;
      size_t messages;
    };
    // The stored name uses a forward slash below the data folder. In the refused case the first
    // answer costs one message and a second dialog, whose answer is accepted: two dialogs, one
    // message.
    const Case cases[] = {
        {"inside the data folder", {(Data() / found).string()}, found, 1, 0},
        {"in a subfolder", {(Data() / "sub" / found).string()}, "sub/" + found, 1, 0},
        {"outside: refused, asked again",
         {(base / "elsewhere" / found).string(), (Data() / found).string()},
         found,
         2,
         1},
        {"Cancel", {std::nullopt}, std::nullopt, 1, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // The app is shared by all loaders and cases, so its logs are emptied to make the counts
      // below hold for one case.
      app.fileDialogs.clear();
      app.messages.clear();
      for (const auto& a : c.answers) app.AnswerFileDialogs({a});
      EXPECT_EQ(loader.load(missing), c.stored);
      // This must stop the test on a mismatch, because the next line reads the first entry.
      ASSERT_EQ(app.fileDialogs.size(), c.dialogs);
      EXPECT_EQ(app.fileDialogs[0].defaultExt, loader.ext);
      ASSERT_EQ(app.messages.size(), c.messages);
      if (c.messages > 0) {
        // The refusal has to tell the user which folder is allowed, so the text must contain the
        // data folder's path.
        EXPECT_NE(app.messages[0].text.find(Data().string()), std::string::npos) << app.messages[0].text;
      }
    }
    // The name stored for a file in a subfolder opens it again, unasked.
    app.fileDialogs.clear();
    EXPECT_EQ(loader.load("sub/" + found), "sub/" + found);
    EXPECT_TRUE(app.fileDialogs.empty());
  }
}

}  // namespace
