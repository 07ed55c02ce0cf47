#pragma once

#include <memory>
#include <string>

#include "model/scenario/qor_doc.h"

class CQorUnits;

namespace qor {
class BuilderView;
}  // namespace qor

// The builder's document: one scenario under construction, up to eight
// components each kept in files of its own, and the scenario file (".kzn")
// that names them. It carries the game document's slots, scenario file and
// services; it opens a scenario without setting a game up, and saves every
// present component's files before the scenario file. One document serves
// the program's whole run, emptied by DeleteContents between scenarios.
class CQorsmithDoc : public CQorDoc {
 public:
  CQorsmithDoc();
  ~CQorsmithDoc() override;

  // An empty scenario: no component, an empty task organisation and fire
  // missions, the clock's base time and the application's scenario values
  // reset. False only while the game's pass runs (never in the builder).
  bool OnNewDocument() override;
  // Every component, the units snapshot, fire missions and task
  // organisation deleted; base time, clock and scenario values reset.
  void DeleteContents() override;
  // Reads the scenario file and resolves the present components in slot
  // order with the builder's steps; never picks a battle plan, counts
  // forces or starts the clock. True only when every present component
  // resolved. At the first that fails, it and the ones after it leave the
  // document; those resolved before stay whole.
  bool OnOpenDocument(const std::string& path) override;
  // Each present component writes its own files in slot order under the
  // names it holds, then the scenario file is written to `path` (a full
  // path, or a name in the data folder). False at the first component that
  // is not saved: the files written before stay, the scenario file is not
  // written and the document stays modified.
  bool OnSaveDocument(const std::string& path) override;
  // Asks to save before the scenario is left; false to stay.
  bool SaveModified() override;

  // The map's save under its own name (parts first, then the ".gmp"), or
  // its Save As with a dialog when that name cannot be used.
  bool SaveMap();
  // File > Save: under the document's path, or asking for one first.
  bool DoFileSave();
  // File > Save As: asks for a scenario file name, then saves under it.
  bool DoSaveAs();

  // --- the components' file names (qorsmith_doc_file_sets.cpp) ---------------
  // The side file-set dialog over the obstacles', holes' or missions' side
  // files: a changed name is loaded into its side, an emptied one drops the
  // side and its stored name. False on Cancel (nothing changed), without
  // the component, and at the first file that does not load.
  bool EditObstacleFileNames();
  bool EditHoleFileNames();
  bool EditMissionFileNames();
  // Edit OPORD over the order and the two graphics files: changed names are
  // loaded, emptied ones ignored. False on Cancel and at a file not loaded.
  bool EditOpordFileNames();

  const std::string& GetTitle() const { return m_title; }
  void SetTitle(const std::string& title) { m_title = title; }

  // The copy of the units taken before a clock test; null when none.
  CQorUnits* GetUnitsSnapshot() const { return m_snapshotPresent ? m_snapshot.get() : nullptr; }
  void SetUnitsSnapshot(std::unique_ptr<CQorUnits> snapshot);
  void DeleteUnitsSnapshot();

  void SetBuilderView(qor::BuilderView* view) { m_builderView = view; }
  qor::BuilderView* GetBuilderView() const { return m_builderView; }

 protected:
  // --- steps of the units and list components ---------------------------------
  // Each is one call of the units, obstacles, holes, OPORD or missions
  // component; virtual so that a test can follow the order of the save.
  // The units after their files loaded: undefined vehicles reported against
  // the database and map, headings recomputed.
  virtual void ValidateUnits();
  virtual void UpdateUnitHeadings();
  // The component's whole file set under the names it holds; false when
  // the user gave up.
  virtual bool SaveUnitsFileSet();
  virtual bool SaveObstaclesFileSet();
  virtual bool SaveHolesFileSet();
  virtual bool SaveOpordFileSet();
  virtual bool SaveMissionsFileSet();

 private:
  // The present components resolved in slot order; 0 at the first failure,
  // which leaves the document with it and those after it.
  int ResolveBuilderComponents();
  int ResolveBuilderStep(Component c);
  // The scenario file written to `path`; false when it cannot be.
  bool WriteScenario(const std::string& path);
  // The Vantage Suite's close: the map's question, then the database's.
  bool SaveModifiedVantageSuite();
  // The scenario's display name as title, and the caption refreshed.
  void RefreshTitle();

  std::unique_ptr<CQorUnits> m_snapshot;
  bool m_snapshotPresent = false;
  std::string m_title;
  qor::BuilderView* m_builderView = nullptr;
};
