/*
 * Decides which of the three information windows opens, refreshes or closes. Showing a unit closes
 * the hierarchy sheet and the other unit window, but showing a node leaves an open unit window
 * alone, so two windows can be open together. Refresh then fills just the first in its order and
 * merely checks that the others still have something to show.
 */
#include "model/forces/ui/info_windows.h"

#include "model/equipment/sound_manager.h"
#include "model/forces/ui/hierarchy_info_sheet.h"
#include "model/forces/ui/unit_info_windows.h"

namespace qor {

InfoWindows::InfoWindows(QWidget* parent, const MainWindowLink& mainWindow)
    : m_sheet(std::make_unique<CInfoSheet>(parent)),
      m_dialog(std::make_unique<CUnitInfoDialog>(parent)),
      m_hierarchy(std::make_unique<CHierarchyInfoSheet>(parent)) {
  m_sheet->SetMainWindowLink(mainWindow);
  m_dialog->SetMainWindowLink(mainWindow);
  m_hierarchy->SetMainWindowLink(mainWindow);
}

// Defined here because the header only declares the three window classes, and unique_ptr needs the
// complete types to delete them.
InfoWindows::~InfoWindows() = default;

void InfoWindows::ShowUnit(int unitIndex, int unitArrayIndex, int side, CQorDatabase* db,
                           UnitsComponent* units) {
  m_hierarchy->Close();
  // Sides 1 and 2 get the dialog; every other value, 0 for friendly included, gets the sheet.
  if (side == 1 || side == 2) {
    m_sheet->Close();
    m_dialog->Open(unitIndex, unitArrayIndex, side, units);
    m_dialog->Refresh(db, units);
  } else {
    m_dialog->Close();
    m_sheet->Show(unitIndex, unitArrayIndex, side, units);
    m_sheet->Refresh(db, units);
  }
  if (CSoundManager* sounds = GetSoundManager()) sounds->PlayPickSound();
}

void InfoWindows::ShowNode(const std::string& name, CQorDatabase* db, UnitsComponent* units) {
  if (name.empty()) return;
  m_hierarchy->Show(name);
  m_hierarchy->Refresh(db, units);
}

void InfoWindows::Refresh(CQorDatabase* db, UnitsComponent* units) {
  // Without both the database and the units nothing is refreshed, and nothing is closed either.
  if (!db || !units) return;
  if (m_sheet->IsOpen()) {
    m_sheet->Refresh(db, units);
  } else if (m_dialog->IsOpen()) {
    m_dialog->Refresh(db, units);
  } else if (m_hierarchy->IsOpen()) {
    m_hierarchy->Refresh(db, units);
  }
  // The others are not refreshed, but none stays open on what is gone.
  if (m_dialog->IsOpen() && m_dialog->ShowsNothing(units)) m_dialog->Close();
  // This matters when a unit window is open as well: the chain above stopped there, so the
  // hierarchy sheet had no chance to find its node gone.
  if (m_hierarchy->IsOpen() && m_hierarchy->ShowsNothing(units)) m_hierarchy->Close();
}

void InfoWindows::CloseAll() {
  m_sheet->Close();
  m_dialog->Close();
  m_hierarchy->Close();
}

bool InfoWindows::AnyOpen() const { return m_sheet->IsOpen() || m_dialog->IsOpen() || m_hierarchy->IsOpen(); }

}  // namespace qor
