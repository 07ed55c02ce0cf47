#pragma once

#include <QApplication>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/bitmap_image.h"
#include "display/screen.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/forces/ui/unit_hierarchy_dialog.h"
#include "tests/model/units/unit_fixtures.h"
#include "tools/mapgen/map_generator.h"

namespace qor::testing {

inline QApplication& UiApplication() {
  static int argc = 1;
  static char name[] = "qor_model_ui_tests";
  static char* argv[] = {name, nullptr};
  // Other test programs may have made theirs already.
  if (!qApp) new QApplication(argc, argv);
  return *qApp;
}

// The application as the game's: it makes the real Unit Hierarchy windows
// and records what the windows ask of the view and the main window.
class WindowApp : public FakeApp {
 public:
  std::unique_ptr<HierarchyTreeWindow> CreateHierarchyTreeWindow(CHierarchyArray* hierarchy) override {
    ++windowsMade;
    if (!makeWindows) return nullptr;
    MainWindowLink link;
    link.commandState = [this](int id) {
      const auto it = commandStates.find(id);
      return it == commandStates.end() ? MenuCommandState{true, false}
                                       : MenuCommandState{it->second.first, it->second.second};
    };
    return CreateUnitHierarchyWindow(hierarchy, nullptr, nullptr, std::move(link));
  }
  struct Selection {
    std::string node;  // empty for an element
    int entries;
    bool centre;
  };
  int SelectTaskOrgInView(CHierarchyPlatoon* node, std::unique_ptr<CObject> group, bool centre) override {
    const auto* list = dynamic_cast<const CTaskOrgArray*>(group.get());
    selections.push_back({node ? node->m_name : std::string(), list ? list->GetSize() : -1, centre});
    return toolMode;
  }
  int ApplyOrderToGroup(int order, CObject* group) override {
    const auto* list = dynamic_cast<const CTaskOrgArray*>(group);
    ordersApplied.push_back({order, list ? list->GetSize() : -1});
    return 1;
  }
  void PostMenuCommand(int id) override { commands.push_back(id); }

  bool makeWindows = true;
  int windowsMade = 0;
  int toolMode = 0;
  std::vector<Selection> selections;
  std::vector<std::pair<int, int>> ordersApplied;  // order, entries
  std::vector<int> commands;
  // The main window's update handlers: every command enabled and unticked
  // unless listed here (enabled, checked).
  std::map<int, std::pair<bool, bool>> commandStates;
};

// A piece list whose cells are solid colours, written into the data folder.
inline std::unique_ptr<CPieceList> SolidPieces(const std::string& file, int size,
                                               const std::vector<std::pair<std::string, COLORREF>>& cells) {
  const int n = static_cast<int>(cells.size());
  auto sheet = std::make_unique<BitmapImage>(n * size, size);
  std::vector<std::string> names;
  for (int c = 0; c < n; ++c) {
    names.push_back(cells[static_cast<size_t>(c)].first);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // A frame cell is hollow: its middle lets the symbol show.
        const bool hollow = cells[static_cast<size_t>(c)].first.find("Friendly") == 0 && x > 3 &&
                            x < size - 4 && y > 3 && y < size - 4;
        sheet->Row(y)[c * size + x] =
            PixelOf(hollow ? kColorKeyMagenta : cells[static_cast<size_t>(c)].second);
      }
    }
  }
  mapgen::WriteBitmapFile(std::move(sheet), (App().GetFolders().Data() / file).string());
  return std::make_unique<CPieceList>(file, file, 1, n, n, false, names);
}

// The friendly force "Task Force" over the two-vehicle database:
//   company "A Co" (piece "Armor") with platoons "1 Plt" (E0, E1: tanks) and
//   "2 Plt" (E2: a team), element "HQ" (unit 3, a tank) under the array, and
//   a top-level platoon "3 Plt" (E4: a tank, max units 4).
// Symbol pieces "Tank", "Team", "Armor", "Infantry"; the echelon frames and
// the grey states in the marker pieces.
class ForceWindows {
 public:
  ForceWindows() {
    UiApplication();
    app.GetFolders().SetBase(base.data.parent_path());
    screen.Create(320, 200);
    app.SetScreen(&screen);
    app.database = &base.db;
    app.unitsComponent = &fake;
    auto markers = std::make_unique<CPieceArray>();
    markers->Add(SolidPieces("markers.bmp", 16,
                             {{"Friendly Vehicle", RGB(0, 0, 160)},
                              {"Friendly Platoon", RGB(0, 0, 160)},
                              {"Friendly Company", RGB(0, 0, 160)},
                              {"Mounted Grey", RGB(150, 150, 150)},
                              {"Destroyed Grey", RGB(60, 60, 60)}}));
    SetMarkerPieces(std::move(markers));
    base.db.GetPieceList()->Add(SolidPieces("symbols.bmp", 24,
                                            {{"Tank", RGB(0, 170, 0)},
                                             {"Team", RGB(200, 140, 0)},
                                             {"Armor", RGB(0, 110, 0)},
                                             {"Infantry", RGB(170, 90, 0)}}));

    const int kinds[] = {0, 0, 1, 0, 0};
    for (int i = 0; i < 5; ++i) {
      units.push_back(std::make_unique<CUnit>(&base.db, kinds[i]));
      units.back()->m_name = "Unit " + std::to_string(i);
      fake.units[{i, 0, 0}] = units.back().get();
    }
    array.m_name = "Task Force";
    auto company = Node<CHierarchyCompany>("A Co", "Armor");
    co = company.get();
    array.AdoptCompany(std::move(company));
    auto p1 = Node<CHierarchyPlatoon>("1 Plt", "Armor");
    p1->AddChild(Element("E0", 0, "Tank"));
    p1->AddChild(Element("E1", 1, "Tank"));
    co->AdoptChild(std::move(p1));
    auto p2 = Node<CHierarchyPlatoon>("2 Plt", "Infantry");
    p2->AddChild(Element("E2", 2, "Team"));
    co->AdoptChild(std::move(p2));
    array.AddChild(Element("HQ", 3, "Tank"));
    auto p3 = Node<CHierarchyPlatoon>("3 Plt", "Armor");
    p3->m_maxUnits = 4;
    p3->AddChild(Element("E4", 4, "Tank"));
    array.AdoptChild(std::move(p3));
    fake.hierarchies[0] = &array;
    for (const char* name : {"1 Plt", "2 Plt", "3 Plt"}) fake.platoons[name] = array.FindPlatoon(name);
    fake.platoons["A Co"] = co;
  }
  ~ForceWindows() { SetMarkerPieces(nullptr); }

  static std::unique_ptr<CHierarchyElement> Element(const std::string& name, int unit,
                                                    const std::string& piece) {
    auto e = std::make_unique<CHierarchyElement>();
    e->m_name = name;
    e->m_unitIndex = unit;
    e->m_unitArrayIndex = 0;
    e->m_natoPiece = piece;
    return e;
  }
  template <class T>
  static std::unique_ptr<T> Node(const std::string& name, const std::string& piece) {
    auto node = std::make_unique<T>();
    node->m_name = name;
    node->m_natoPiece = piece;
    node->m_maxUnits = -99;
    return node;
  }

  TwoVehicleDatabase base;
  WindowApp app;
  CScreen screen;
  FakeUnits fake;
  std::vector<std::unique_ptr<CUnit>> units;
  CHierarchyArray array;
  CHierarchyCompany* co = nullptr;
};

}  // namespace qor::testing
