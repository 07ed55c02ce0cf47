#pragma once

#include <string>

namespace qor {

// What the builder's document needs of the builder's application beyond the
// services both programs share (qor::AppServices): the start-up mode, the
// protected names, the main window's caption, the battle-plan flags and the
// recent-file list. The application implements it; a test sets a fake.
class BuilderHost {
 public:
  virtual ~BuilderHost() = default;

  // The Vantage Suite mode (maps, terrain, AI help maps and the database
  // only) and the wizard mode.
  virtual bool IsVantageSuiteMode() const = 0;
  virtual bool IsWizardMode() const = 0;
  // True, after the mode's error box, when the name is a protected game map
  // name; false outside the Vantage Suite mode.
  virtual bool IsProtectedGameMapName(const std::string& name) = 0;
  // The main window's caption anew: the game title and the mode's suffix
  // after the document's title.
  virtual void RefreshCaption(const std::string& documentTitle) = 0;
  // The battle plan of the enemy (1) or neutral (2) side open for editing.
  virtual void SetBattlePlanOpen(int side, bool open) = 0;
  virtual bool IsBattlePlanOpen(int side) const = 0;
  // The scenario file title and display name the Scenario Wizard chose;
  // empty until one is chosen.
  virtual std::string GetScenarioFileTitle() const { return std::string(); }
  virtual std::string GetScenarioDisplayName() const { return std::string(); }
  // A scenario opened or saved under that path joins the File menu's list.
  virtual void AddToRecentFileList(const std::string& path) = 0;
  // The application's map input of an AI order datum: a drag under way, or
  // waiting for the click that sets the datum. The map view counts both as
  // busy. False while no input runs.
  virtual bool IsMapInputDragging() const { return false; }
  virtual bool IsMapInputPending() const { return false; }
};

// The running builder's application, set once by the program (or a test).
// Without one (a model test that runs no builder) the document asks
// nothing of it: no mode, nothing protected, no caption.
BuilderHost* Builder();
void SetBuilder(BuilderHost* host);

}  // namespace qor
